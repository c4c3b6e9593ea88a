/*
 * Reads commands as text lines, finds each one's handler by name and writes the handler's reply as
 * a single line of JSON. Handlers enter a process-wide map through Register, normally from static
 * initialisers in other source files, so the map has to be usable before main starts. Run drives
 * the loop: it takes a bounded line from ReadConsoleLine, hands it to Execute and flushes the
 * answer. Only "quit" is handled by Execute itself and is not in the map. The functions at the end
 * are helpers for the handlers.
 */
#include "app/console.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/base/json_depth.h"
#include "platform/base/log.h"

namespace {
struct Command {
  std::string usage;
  ConsoleHandler handler;
};
// A function-local static is built on first use, so registrations from other files work in
// whatever order their initialisers run. std::less<> allows a lookup by string_view without
// building a string.
std::map<std::string, Command, std::less<>>& Registry() {
  static std::map<std::string, Command, std::less<>> commands;
  return commands;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
  return words;
}
}  // namespace

namespace ConsoleCommands {
// Registering a name again replaces the earlier handler. The result is there only so that the
// macro can initialise a static variable with the call.
bool Register(const char* name, const char* usage, ConsoleHandler handler) {
  Registry()[name] = {usage, handler};
  return true;
}
}  // namespace ConsoleCommands

// An indent of -1 gives compact output, and newlines inside strings are escaped, so a reply cannot
// spread over two lines.
std::string ConsoleReply::Line() const {
  // Invalid UTF-8 from game text must not end the console: it is replaced.
  auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  return ok ? "{\"ok\":true,\"value\":" + dump(value) + "}"
            : "{\"ok\":false,\"error\":" + dump(Json(error)) + "}";
}

std::string Console::Execute(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() == '#') return {};
  if (line.size() > kMaxLineBytes) return ConsoleReply::Error("the line is too long").Line();
  size_t space = line.find_first_of(" \t");
  // Without a blank, space is npos and substr takes the whole line as the name. "prefs set k a b"
  // gives the name "prefs", the rest "set k a b" and four words.
  std::string_view name = line.substr(0, space);
  ConsoleArgs args;
  args.rest = space == std::string_view::npos ? "" : std::string(Trim(line.substr(space)));
  args.words = SplitWords(args.rest);
  // Arguments are parsed, copied and printed recursively; refuse any nesting that could run the
  // stack out before a handler sees it.
  if (std::string deep = JsonDepthProblem(args.rest); !deep.empty())
    return ConsoleReply::Error(std::string(name) + ": the argument is " + deep).Line();
  // Only sets the flag: the reply is still written, and Run stops at its next loop test.
  if (name == "quit") {
    quit_ = true;
    return ConsoleReply::Value(nullptr).Line();
  }
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    std::string known;
    for (const auto& [n, c] : Registry()) known += (known.empty() ? "" : ", ") + n;
    return ConsoleReply::Error("unknown command \"" + std::string(name) + "\"; commands: " + known + ", quit")
        .Line();
  }
  try {
    return it->second.handler(runtime_, args).Line();
  } catch (const std::exception& e) {
    return ConsoleReply::Error(std::string(name) + ": " + e.what()).Line();
  }
}

// Reads the stream buffer directly, so the end-of-file bit has to be set by hand. A last line
// without a newline still counts: "a\nb" gives "a", then "b", then false.
bool ReadConsoleLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return !line.empty() || tooLong;
    }
    if (c == '\n') return true;
    // Past the limit the rest of the line is skipped, not kept.
    if (line.size() < Console::kMaxLineBytes)
      line.push_back(char(c));
    else
      tooLong = true;
  }
}

int Console::Run(std::istream& in, std::ostream& out) {
  std::string line;
  bool tooLong = false;
  // The quit tests come before the read, so no further line is waited for or consumed once
  // quitting is asked for.
  while (!quit_ && !runtime_.QuitRequested() && ReadConsoleLine(in, line, tooLong)) {
    std::string reply = tooLong ? ConsoleReply::Error("the line is too long").Line() : Execute(line);
    if (reply.empty()) continue;
    out << reply << '\n';
    // Flushed per reply so that a program driving the console through a pipe gets its answer
    // before it sends the next command.
    out.flush();
  }
  return 0;
}

// Three bytes make 24 bits, written as four 6-bit letters: "Man" becomes "TWFu". A remainder is
// padded with '=' to four letters, so "Ma" becomes "TWE=" and "M" becomes "TQ==". The uint8_t
// casts keep bytes of 0x80 and above from turning into negative numbers before the shift.
std::string Base64(std::string_view bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int k = 3; k >= 0; --k) out += kAlphabet[(v >> (6 * k)) & 63];
  }
  if (i + 1 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// from_chars accepts "inf" and "nan", hence the separate finite test.
bool ParseConsoleNumber(const std::string& text, float& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

// The text 3 becomes a number and true a boolean, while hello is not JSON and stays text. To pass
// the text "true", type it with its quotes.
Json ParseConsoleValue(std::string_view text) {
  Json v = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) return std::string(text);
  return v;
}
