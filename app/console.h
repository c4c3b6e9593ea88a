// The automation console: one command a line in, exactly one JSON line out
// ({"ok":true,"value":...} or {"ok":false,"error":"..."}). Log lines go to standard error.
// Commands are registered by name; the input and widget commands register from their own files.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

struct ConsoleReply {
  bool ok = true;
  Json value;         // when ok
  std::string error;  // when not
  static ConsoleReply Value(Json v) { return {true, std::move(v), {}}; }
  static ConsoleReply Error(std::string e) { return {false, nullptr, std::move(e)}; }
  std::string Line() const;
};

// The words after the command name; `rest` is the text after the command name, trimmed.
struct ConsoleArgs {
  std::vector<std::string> words;
  std::string rest;
};

using ConsoleHandler = ConsoleReply (*)(Runtime& runtime, const ConsoleArgs& args);

namespace ConsoleCommands {
bool Register(const char* name, const char* usage, ConsoleHandler handler);
}
#define REGISTER_CONSOLE_COMMAND(NAME, USAGE, FN)                 \
  [[maybe_unused]] static const bool registered_command_##FN##_ = \
      ::ConsoleCommands::Register((NAME), (USAGE), &(FN))

class Console {
 public:
  // The longest line a command may take, in bytes; longer lines get an error answer.
  static constexpr size_t kMaxLineBytes = 65536;

  explicit Console(Runtime& runtime) : runtime_(runtime) {}
  // Runs one line; empty lines and lines starting with '#' give no reply (nullopt-like empty text).
  std::string Execute(std::string_view line);
  // Reads commands until "quit" or the end of input; returns the exit code (0).
  int Run(std::istream& in, std::ostream& out);
  bool QuitRequested() const { return quit_; }

 private:
  Runtime& runtime_;
  bool quit_ = false;
};

// Reads one line (without its newline) into `line`, keeping at most Console::kMaxLineBytes and
// skipping the rest, so a huge line costs no more memory than the limit; `tooLong` tells. False
// at the end of input with nothing read.
bool ReadConsoleLine(std::istream& in, std::string& line, bool& tooLong);

// --- shared by command handlers ---

// What a console TARGET names: an object, a component, or a class's statics.
struct ConsoleTarget {
  EngineObject* object = nullptr;       // the game object or component, when not static
  const ClassInfoBase* info = nullptr;  // its class (GameObject's for an object)
  bool isStatic = false;
};
// Parses "Path[:Type]", "@Type" or "static Class"; on failure sets `error`.
bool ResolveConsoleTarget(Runtime& runtime, std::string_view text, ConsoleTarget& target, std::string& error);
// Finds an object by path in the loaded scenes, inactive ones too.
GameObject* FindObjectForConsole(Runtime& runtime, std::string_view path);
// Reads a value typed on the console: JSON if it parses, else the bare text.
Json ParseConsoleValue(std::string_view text);
// A whole word read as a finite float; false for anything else.
bool ParseConsoleNumber(const std::string& text, float& out);
// Writes references as object paths.
class ConsoleWriteContext : public WriteContext {
 public:
  Json RefToJson(const EngineObject* target) override;
};
// Resolves references typed on the console against the live scenes.
class ConsoleReadContext : public ReadContext {
 public:
  explicit ConsoleReadContext(Runtime& runtime) : runtime_(runtime) {}
  bool ResolveRef(const Json& value, Assign assign, std::string& error) override;
  bool AssetExists(std::string_view folder, std::string_view name, std::string_view extension) override;

 private:
  Runtime& runtime_;
};
std::string Base64(std::string_view bytes);
