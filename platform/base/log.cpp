#include "platform/base/log.h"

#include <cstdio>

namespace {
// The process's one log sink; all game code runs on the main thread, so no lock.
struct Sink {
  std::vector<LogLine> captured;
  bool echo = true;
};
Sink& TheSink() {
  static Sink sink;
  return sink;
}
constexpr size_t kMaxCaptured = 10000;
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view tag, std::string_view message) {
  Sink& sink = TheSink();
  std::string text;
  text.reserve(tag.size() + message.size() + 2);
  text.append(tag).append(": ").append(message);
  if (sink.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
  // A flood of lines drops the older half at once: erasing one line from the front each time
  // would move all the others on every write.
  if (sink.captured.size() >= kMaxCaptured)
    sink.captured.erase(sink.captured.begin(), sink.captured.begin() + kMaxCaptured / 2);
  sink.captured.push_back({level, std::move(text)});
}
void Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
void Warning(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
void Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

std::vector<LogLine> TakeCaptured() {
  std::vector<LogLine> out;
  out.swap(TheSink().captured);
  return out;
}
const std::vector<LogLine>& Captured() { return TheSink().captured; }
bool CapturedContains(std::string_view fragment) {
  for (const LogLine& line : TheSink().captured)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}
void ClearCaptured() { TheSink().captured.clear(); }
void SetEcho(bool on) { TheSink().echo = on; }
}  // namespace Log
