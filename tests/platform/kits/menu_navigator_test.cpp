// The gamepad's focus over a menu: moving between buttons, pressing, panels that cover others, and
// handing the menu back to the pointer.
#include "platform/kits/menu_navigator.h"

#include "platform/input.h"
#include "platform/ui_system.h"
#include "tests/support/runtime_fixture.h"

namespace {
int presses = 0;
std::string lastPressed;

class MenuPressLog : public Behaviour {
 public:
  void Pressed(std::string name) {
    ++presses;
    lastPressed = std::move(name);
  }
  static void Describe(ClassInfo<MenuPressLog>& c) {
    c.Inherit<Behaviour>().Op("Pressed", &MenuPressLog::Pressed);
  }
};
REGISTER_CLASS(MenuPressLog);

std::string Btn(const std::string& name, int x, int y, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 60]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Counter:MenuPressLog", "op": "Pressed", "arg": ")" +
         name + R"("}])" + extra + "}]}";
}

// Play in the middle, a column of three on the left, and an overlay (hidden) with its own button.
std::string MenuScene() {
  return R"({"objects": [
    {"name": "Counter", "components": [{"type": "MenuPressLog"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      )" +
         Btn("Settings", -400, 150) + "," + Btn("Store", -400, 50) + "," +
         Btn("Quit", -400, -50, R"(, "interactable": false)") + "," + Btn("Help", -400, -150) + "," +
         Btn("Play", 0, 0) + R"(,
      {"name": "Overlay", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0.6]}],
       "children": [)" +
         Btn("Close", 0, -100) + R"(]}]},
    {"name": "FocusCanvas", "components": [{"type": "Canvas", "sortingOrder": 20}], "children": [
      {"name": "Frame", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0]}]}]},
    {"name": "Nav", "components": [{"type": "MenuNavigator", "frame": "FocusCanvas/Frame:RectTransform",
      "preferred": ["Canvas/Play:Button"]}]}]})";
}
}  // namespace

class MenuNavigatorTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    presses = 0;
    lastPressed.clear();
    LoadScene(MenuScene());
    Frames(2);
  }
  MenuNavigator& Nav() { return *Get<MenuNavigator>("Nav"); }
  std::string FocusedName() { return Nav().Focused() ? Nav().Focused()->GetGameObject().Name() : "none"; }
  void Tap(KeyCode key) {
    SimulatedInput::Tap(key);
    Frames(2);
  }
};

TEST_F(MenuNavigatorTest, ThePadMovesTheFocusSkippingLockedButtonsAndAPressesTheFocusedOne) {
  EXPECT_FALSE(Nav().Showing());
  Tap(KeyCode::DpadDown);  // the first press only shows where the focus starts
  EXPECT_TRUE(Nav().Showing());
  EXPECT_EQ(FocusedName(), "Play");
  EXPECT_TRUE(Find("FocusCanvas/Frame")->ActiveSelf());
  EXPECT_EQ(presses, 0);
  struct Step {
    KeyCode key;
    const char* focused;
  } steps[] = {{KeyCode::DpadLeft, "Store"}, {KeyCode::DpadUp, "Settings"}, {KeyCode::DpadUp, "Settings"},
               {KeyCode::DpadDown, "Store"}, {KeyCode::DpadDown, "Help"},  // past the locked Quit
               {KeyCode::DpadRight, "Play"}, {KeyCode::LeftArrow, "Store"}};
  for (const Step& s : steps) {
    Tap(s.key);
    EXPECT_EQ(FocusedName(), s.focused) << KeyName(s.key);
  }
  Tap(KeyCode::JoystickButton0);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(lastPressed, "Store");

  // The frame lies round the focused button.
  ScreenRect button = Get<Image>("Canvas/Store")->Rect();
  ScreenRect frame = Get<RectTransform>("FocusCanvas/Frame")->ScreenRectangle();
  EXPECT_LT(frame.x, button.x);
  EXPECT_GT(frame.x + frame.width, button.x + button.width);
  EXPECT_LT(frame.y, button.y);
  EXPECT_GT(frame.y + frame.height, button.y + button.height);
}

TEST_F(MenuNavigatorTest, TheStickStepsOnceAPushAndRepeatsWhileHeld) {
  Tap(KeyCode::DpadLeft);  // shows the focus on Play
  SimulatedInput::SetAxis("Horizontal", -1);
  Frames(2);
  EXPECT_EQ(FocusedName(), "Store");  // one step for the push, not one a frame
  SimulatedInput::SetAxis("Horizontal", 0);
  SimulatedInput::SetAxis("Vertical", -0.3f);  // inside the threshold: nothing
  Frames(10);
  EXPECT_EQ(FocusedName(), "Store");
  SimulatedInput::SetAxis("Vertical", 1);
  Frames(1);
  EXPECT_EQ(FocusedName(), "Settings");
  SimulatedInput::SetAxis("Vertical", -1);
  Frames(1);
  EXPECT_EQ(FocusedName(), "Store");
  Frames(60);  // held a second: repeats down the column to its end
  EXPECT_EQ(FocusedName(), "Help");
}

TEST_F(MenuNavigatorTest, APanelOverTheMenuTakesTheFocusAndGivesItBackWhenItCloses) {
  Tap(KeyCode::DpadLeft);
  Tap(KeyCode::DpadLeft);
  ASSERT_EQ(FocusedName(), "Store");
  Find("Canvas/Overlay")->SetActive(true);
  Frames(2);
  EXPECT_EQ(FocusedName(), "Close");  // the buttons under the backdrop cannot be reached
  Tap(KeyCode::DpadUp);
  Tap(KeyCode::DpadLeft);
  EXPECT_EQ(FocusedName(), "Close");
  Tap(KeyCode::Return);
  EXPECT_EQ(lastPressed, "Close");
  Find("Canvas/Overlay")->SetActive(false);
  Frames(2);
  EXPECT_EQ(FocusedName(), "Store");
}

TEST_F(MenuNavigatorTest, APointerPressHidesTheFocusAndStillClicksWhatItTouches) {
  Tap(KeyCode::DpadDown);
  ASSERT_TRUE(Find("FocusCanvas/Frame")->ActiveSelf());
  Vec2 settings = Get<Image>("Canvas/Settings")->Rect().Center();
  SimulatedInput::TouchDown(0, settings);
  SimulatedInput::EndFrame();
  SimulatedInput::TouchUp(0, settings);
  Frames(3);
  EXPECT_FALSE(Nav().Showing());
  EXPECT_FALSE(Find("FocusCanvas/Frame")->ActiveSelf());
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(lastPressed, "Settings");
  Tap(KeyCode::JoystickButton0);  // A after a touch shows the focus again before pressing anything
  EXPECT_TRUE(Nav().Showing());
  EXPECT_EQ(presses, 1);
}
