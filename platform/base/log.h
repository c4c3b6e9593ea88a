// Plain-text diagnostic lines, tagged with the component that wrote them.
// Lines go to standard error (unless muted) and into a capture that tests and the console read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;  // "Tag: message"
};

namespace Log {
void Info(std::string_view tag, std::string_view message);
void Warning(std::string_view tag, std::string_view message);
void Error(std::string_view tag, std::string_view message);
void Write(LogLevel level, std::string_view tag, std::string_view message);

// Lines written since the last TakeCaptured(), oldest first; the capture is then emptied.
// The capture keeps at most 10,000 lines: when full, the older half is dropped.
std::vector<LogLine> TakeCaptured();
// Lines written since the last TakeCaptured(), without emptying the capture.
const std::vector<LogLine>& Captured();
// Whether any captured line contains `fragment`.
bool CapturedContains(std::string_view fragment);
void ClearCaptured();

// Standard error output on or off (tests turn it off to keep their output readable).
void SetEcho(bool on);
}  // namespace Log
