// The console's click, key and touch commands.
#include <gtest/gtest.h>

#include "app/console.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/support/runtime_fixture.h"

namespace {
class ConsoleClickProbe : public Behaviour {
 public:
  int clicks = 0;
  void Hit() { ++clicks; }
  static void Describe(ClassInfo<ConsoleClickProbe>& c) { c.Field("clicks", &ConsoleClickProbe::clicks).Op("Hit", &ConsoleClickProbe::Hit); }
};
REGISTER_CLASS(ConsoleClickProbe);

class ConsoleInput : public RuntimeTest {};

TEST_F(ConsoleInput, ClickPressesOnlyAShownInteractableButton) {
  LoadScene(R"({"objects": [
    {"name": "Receiver", "components": [{"type": "ConsoleClickProbe"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Lock", "components": [{"type": "Image"},
        {"type": "Button", "interactable": false, "onClick": [{"target": "Receiver:ConsoleClickProbe", "op": "Hit"}]}]}]}]})");
  Console console(Rt());
  EXPECT_EQ(console.Execute("click Hud/Lock"), R"({"error":"\"Hud/Lock\" is not interactable","ok":false})");
  EXPECT_EQ(console.Execute("click Hud/Nothing"), R"({"error":"no object at \"Hud/Nothing\"","ok":false})");
  Get<Button>("Hud/Lock")->interactable = true;
  EXPECT_EQ(console.Execute("click Hud/Lock"), R"({"ok":true,"value":"Hud/Lock"})");
  EXPECT_EQ(Get<ConsoleClickProbe>("Receiver")->clicks, 1);
  Json tree = Json::parse(console.Execute("tree Hud/Lock"))["value"];
  EXPECT_EQ(tree["components"][1]["fields"]["shown"], true);
}

TEST_F(ConsoleInput, KeyAndTouchQueueInputForTheNextFrames) {
  LoadScene(R"({"objects": []})");
  Console console(Rt());
  EXPECT_EQ(console.Execute("key tap left shift"), R"({"ok":true,"value":"left shift"})");
  EXPECT_EQ(console.Execute("key down joystick button 3"), R"({"ok":true,"value":"joystick button 3"})");
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton3));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
  EXPECT_EQ(console.Execute("touch down 1 100 200"), R"({"ok":true,"value":1})");
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));
  for (const char* bad : {"key press a", "key tap nokey", "key", "touch down 1 x 2", "touch down 99 1 1", "touch lift 1 1 1"})
    EXPECT_NE(console.Execute(bad).find(R"("ok":false)"), std::string::npos) << bad;
}
}  // namespace
