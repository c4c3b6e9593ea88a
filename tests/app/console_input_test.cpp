// The console's click, key and touch commands.
#include <gtest/gtest.h>

#include "app/console.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Receives the button's onClick through the described op "Hit", so the count shows how often a
// click really got through.
class ConsoleClickProbe : public Behaviour {
 public:
  int clicks = 0;
  void Hit() { ++clicks; }
  static void Describe(ClassInfo<ConsoleClickProbe>& c) {
    c.Field("clicks", &ConsoleClickProbe::clicks).Op("Hit", &ConsoleClickProbe::Hit);
  }
};
REGISTER_CLASS(ConsoleClickProbe);

class ConsoleInput : public RuntimeTest {
 protected:
  // The answer to `line`, as JSON.
  Json Run(Console& console, const std::string& line) { return Json::parse(console.Execute(line)); }
};

TEST_F(ConsoleInput, ClickPressesOnlyAShownInteractableButton) {
  LoadScene(R"({"objects": [
    {"name": "Receiver", "components": [{"type": "ConsoleClickProbe"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Lock", "components": [{"type": "Image"},
        {"type": "Button", "interactable": false, "onClick": [{"target": "Receiver:ConsoleClickProbe", "op": "Hit"}]}]}]}]})");
  Console console(Rt());
  // A button that exists but is not interactable and a path that leads nowhere must give different
  // errors.
  EXPECT_EQ(Run(console, "click Hud/Lock"),
            (Json{{"ok", false}, {"error", "\"Hud/Lock\" is not interactable"}}));
  EXPECT_EQ(Run(console, "click Hud/Nothing"),
            (Json{{"ok", false}, {"error", "no object at \"Hud/Nothing\""}}));
  // Only this flag changes before the same line is run again, so the first refusal must have come
  // from it.
  Get<Button>("Hud/Lock")->interactable = true;
  EXPECT_EQ(Run(console, "click Hud/Lock"), (Json{{"ok", true}, {"value", "Hud/Lock"}}));
  // Exactly one: the refused click did not run the op either.
  EXPECT_EQ(Get<ConsoleClickProbe>("Receiver")->clicks, 1);
  Json tree = Json::parse(console.Execute("tree Hud/Lock"))["value"];
  EXPECT_EQ(tree["components"][1]["fields"]["shown"], true);
}

TEST_F(ConsoleInput, KeyAndTouchQueueInputForTheNextFrames) {
  LoadScene(R"({"objects": []})");
  Console console(Rt());
  EXPECT_EQ(Run(console, "key tap left shift")["value"], "left shift");
  EXPECT_EQ(Run(console, "key down joystick button 3")["value"], "joystick button 3");
  // Queued events are spread over frames. The tap's press comes in the first; its release comes in
  // the second, together with the joystick press that waited behind it.
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton3)) << "queued after the tap's release";
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton3));
  // The answer's value is the number given after `down`; 100 and 200 come back as the touch
  // position one frame later.
  EXPECT_EQ(Run(console, "touch down 1 100 200"), (Json{{"ok", true}, {"value", 1}}));
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));
  // Covers unknown verbs, an unknown key name, missing arguments, a coordinate that is not a
  // number and a touch number of 99.
  for (const char* bad :
       {"key press a", "key tap nokey", "key", "touch down 1 x 2", "touch down 99 1 1", "touch lift 1 1 1"})
    EXPECT_EQ(Run(console, bad)["ok"], false) << bad;
}
}  // namespace
