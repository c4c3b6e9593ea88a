// The console's input commands: press a button as a user would, keys, touches.
#include <charconv>

#include "app/console.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/ui_system.h"

namespace {
bool ParseNumber(const std::string& s, float& out) { return ParseConsoleNumber(s, out); }
// The whole word must be an integer, so "1a" fails. The allowed range is left to the caller.
bool ParseId(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

ConsoleReply Click(Runtime& rt, const ConsoleArgs& a) {
  if (a.rest.empty()) return ConsoleReply::Error("usage: click PATH");
  // The whole rest of the line is the path, so object names with spaces work without quotes.
  GameObject* object = FindObjectForConsole(rt, a.rest);
  if (!object) return ConsoleReply::Error("no object at \"" + a.rest + "\"");
  UiSystem* ui = rt.GetSystem<UiSystem>();
  if (!ui) return ConsoleReply::Error("no widget system");
  if (Status clicked = ui->Click(*object); !clicked) return ConsoleReply::Error(clicked.Error());
  return ConsoleReply::Value(object->Path());
}

// key down|up|tap KEY: KEY may have spaces ("left shift", "joystick button 3").
ConsoleReply Key(Runtime&, const ConsoleArgs& a) {
  if (a.words.size() < 2) return ConsoleReply::Error("usage: key down|up|tap KEY");
  const std::string& action = a.words[0];
  // The rest is already trimmed and so begins with the action word. Cutting that off keeps the
  // spaces inside the key name: "tap left shift" leaves "left shift".
  std::string name = a.rest.substr(action.size());
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  KeyCode key = KeyFromName(name);
  // The key is looked up before the action is checked, so with both wrong the reply is about the
  // key.
  if (key == KeyCode::None) return ConsoleReply::Error("unknown key \"" + name + "\"");
  if (action == "down")
    SimulatedInput::KeyDown(key);
  else if (action == "up")
    SimulatedInput::KeyUp(key);
  else if (action == "tap")
    SimulatedInput::Tap(key);
  else
    return ConsoleReply::Error("usage: key down|up|tap KEY");
  // Answers with the name of the key that was matched, which need not be spelled as it was typed.
  return ConsoleReply::Value(KeyName(key));
}

// touch down|move|up ID X Y: pixels from the bottom left of the screen.
ConsoleReply TouchCommand(Runtime&, const ConsoleArgs& a) {
  const char* usage = "usage: touch down|move|up ID X Y (ID 0..63, X and Y in pixels from the bottom left)";
  int id = 0;
  float x = 0, y = 0;
  // The count comes first because the other tests index words 1 to 3. Non-finite coordinates are
  // refused by ParseNumber, and nothing is sent to the input until all four words have been
  // understood.
  if (a.words.size() != 4 || !ParseId(a.words[1], id) || id < 0 || id > 63 || !ParseNumber(a.words[2], x) ||
      !ParseNumber(a.words[3], y))
    return ConsoleReply::Error(usage);
  const std::string& action = a.words[0];
  if (action == "down")
    SimulatedInput::TouchDown(id, {x, y});
  else if (action == "move")
    SimulatedInput::TouchMove(id, {x, y});
  else if (action == "up")
    SimulatedInput::TouchUp(id, {x, y});
  else
    return ConsoleReply::Error(usage);
  return ConsoleReply::Value(id);
}
}  // namespace

// The macro pastes the function name into a variable name, so a handler needs a plain name and not
// an expression such as a lambda.
REGISTER_CONSOLE_COMMAND("click", "click PATH", Click);
REGISTER_CONSOLE_COMMAND("key", "key down|up|tap KEY", Key);
REGISTER_CONSOLE_COMMAND("touch", "touch down|move|up ID X Y", TouchCommand);
