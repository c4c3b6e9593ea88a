// Device events through SDL's queue into the input component and the widgets, and the loop's
// pause while the window is minimised or the app is in the background.
#include "platform/input.h"
#include "tests/window/window_fixture.h"

namespace {
// Counts clicks of the button it sits beside.
class ClickCounter : public Behaviour {
 public:
  int clicks = 0;
  void Count() { ++clicks; }
  static void Describe(ClassInfo<ClickCounter>& c) {
    c.Field("clicks", &ClickCounter::clicks).Op("Count", &ClickCounter::Count);
  }
};
REGISTER_CLASS(ClickCounter);
}  // namespace

class DeviceInput : public WindowTest {};

TEST_F(DeviceInput, KeysArriveAsTheEngineNamesThem) {
  struct Case {
    const char* sdlName;
    KeyCode key;
  };
  for (Case c :
       {Case{"A", KeyCode::A}, Case{"7", KeyCode::Alpha7}, Case{"Left", KeyCode::LeftArrow},
        Case{"Return", KeyCode::Return}, Case{"Left Shift", KeyCode::LeftShift}, Case{"F5", KeyCode::F5},
        Case{"Escape", KeyCode::Escape}, Case{"AC Back", KeyCode::Escape}}) {
    SCOPED_TRACE(c.sdlName);
    DeviceEvents::Key(c.sdlName, true);
    Draw(1);
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    EXPECT_EQ(Input::BackKeyDown(), c.key == KeyCode::Escape);
    DeviceEvents::Key(c.sdlName, false);
    Draw(1);
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    EXPECT_FALSE(Input::GetKey(c.key));
  }
}

TEST_F(DeviceInput, TheMouseClicksButtonsWhereTheWindowShowsThem) {
  LoadScene(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "position": [100, 100, 0],
       "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]},
                      {"type": "Image"}, {"type": "ClickCounter"},
                      {"type": "Button", "onClick": [{"target": "Canvas/Button:ClickCounter", "op": "Count"}]}]}]}]})");
  // Window points count y down from the top: 570 down is 150 up on the 720-pixel screen.
  DeviceEvents::MouseMove(150, 570);
  DeviceEvents::MouseButton(0, true, 150, 570);
  Draw(1);
  EXPECT_EQ(Input::MousePosition(), (Vec2{150, 150}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  DeviceEvents::MouseButton(0, false, 150, 570);
  Draw(1);
  EXPECT_EQ(Get<ClickCounter>("Canvas/Button")->clicks, 1);
  // A press below the button misses it.
  DeviceEvents::MouseButton(0, true, 150, 680);
  Draw(1);
  DeviceEvents::MouseButton(0, false, 150, 680);
  Draw(1);
  EXPECT_EQ(Get<ClickCounter>("Canvas/Button")->clicks, 1);
}

TEST_F(DeviceInput, FingersAreTouchesInPixels) {
  DeviceEvents::Finger(987654321, 0, 0.25f, 0.25f);
  DeviceEvents::Finger(42, 0, 0.5f, 0.5f);
  Draw(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // small ids whatever the device's are
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{320, 540}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  DeviceEvents::Finger(987654321, 1, 0.5f, 0.25f);
  DeviceEvents::Finger(42, 2, 0.5f, 0.5f);
  Draw(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{320, 0}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Draw(1);
  EXPECT_EQ(Input::TouchCount(), 1);
  // The lifted finger's slot is free for the next one.
  DeviceEvents::Finger(7, 0, 0.1f, 0.1f);
  Draw(1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(DeviceInput, TheLoopHoldsWhileMinimisedOrInTheBackground) {
  for (auto [away, back] :
       {std::pair{DeviceEvents::WindowChange::Minimised, DeviceEvents::WindowChange::Restored},
        std::pair{DeviceEvents::WindowChange::Background, DeviceEvents::WindowChange::Foreground}}) {
    uint64_t start = Rt().Time().frameCount;
    DeviceEvents::Key("A", true);
    Draw(1);
    ASSERT_TRUE(Input::GetKey(KeyCode::A));
    DeviceEvents::Window(Window().Window(), away);
    DeviceEvents::Quit();  // ends the run below once the pause is seen
    EXPECT_EQ(Window().Run({.frames = 5, .screenshotFile = {}, .fixedFrameTime = true}), 0);
    EXPECT_TRUE(Window().Paused());
    EXPECT_TRUE(App::InBackground());
    EXPECT_EQ(Rt().Time().frameCount, start + 1);  // no frame ran while away
    // The key held when the app left is let go at the next frame.
    Rt().Frame(Rt().Options().frameTime);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));

    // Back (in a new run, the old one was told to quit): frames run again.
    Restart();
    Status attached = Window().Attach(Rt());
    ASSERT_TRUE(attached) << attached.Error();
    DeviceEvents::Window(Window().Window(), back);
    EXPECT_EQ(Window().Run({.frames = 3, .screenshotFile = {}, .fixedFrameTime = true}), 0);
    EXPECT_FALSE(Window().Paused());
    EXPECT_FALSE(App::InBackground());
    EXPECT_EQ(Rt().Time().frameCount, 3u);
  }
}
