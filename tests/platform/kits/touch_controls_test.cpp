// The touch controls: the joystick's dead zone and travel, and a button pressed with a second
// finger while the first holds the joystick.
#include "platform/input.h"
#include "platform/kits/player_controls.h"
#include "tests/support/runtime_fixture.h"

TEST(TouchJoystickValue, DeadZoneAndFullTravel) {
  struct Case {
    Vec2 offset;
    Vec2 expected;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},    // resting
      {{0, 13}, {0, 0}},   // inside the 15% dead zone of 90 px
      {{0, 90}, {0, 1}},   // full travel
      {{0, 300}, {0, 1}},  // past it: still full
      {{-90, 0}, {-1, 0}},
      {{0, 51.75f}, {0, 0.5f}},                // half-way between the dead zone and the rim
      {{63.64f, 63.64f}, {0.7071f, 0.7071f}},  // diagonal at full travel: length 1
  };
  for (const Case& c : cases) {
    Vec2 v = TouchJoystick::ValueFor(c.offset, 90, 0.15f);
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.offset.x << "," << c.offset.y;
  }
}

namespace {
class PressCounter : public Behaviour {
 public:
  int presses = 0;
  void Count() { ++presses; }
  static void Describe(ClassInfo<PressCounter>& c) {
    c.Inherit<Behaviour>().Op("Count", &PressCounter::Count);
  }
};
REGISTER_CLASS(PressCounter);
}  // namespace

class TouchControls : public RuntimeTest {};

TEST_F(TouchControls, APunchPressedWhileTheJoystickIsHeld) {
  LoadScene(R"({"objects": [
    {"name": "Counter", "components": [{"type": "PressCounter"}]},
    {"name": "Input", "components": [{"type": "PlayerControls", "joystick": "UI/Stick:TouchJoystick"}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Stick", "position": [150, 150, 0], "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200]},
        {"type": "Image", "raycastTarget": false},
        {"type": "TouchJoystick", "radius": 90, "deadZone": 0.15}]},
      {"name": "Punch", "position": [-150, 150, 0], "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [140, 140]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Counter:PressCounter", "op": "Count"}]}]}]}]})");
  Frames(2);
  int width = Screen::Width();
  SimulatedInput::TouchDown(0, {300, 200});  // the thumb lands: the joystick comes to it
  SimulatedInput::EndFrame();
  SimulatedInput::TouchMove(0, {300, 290});  // pushed fully up
  Frames(3);                                 // the controls read the joystick as the last frame left it
  auto* controls = Get<PlayerControls>("Input");
  EXPECT_NEAR(controls->Move().y, 1, 1e-3f);
  EXPECT_NEAR(Find("UI/Stick")->GetComponent<RectTransform>()->ScreenRectangle().Center().x, 300, 1);

  SimulatedInput::TouchDown(1, {float(width) - 150, 150});  // a second finger taps punch
  SimulatedInput::EndFrame();
  SimulatedInput::TouchUp(1, {float(width) - 150, 150});
  Frames(3);
  EXPECT_EQ(Get<PressCounter>("Counter")->presses, 1);
  EXPECT_NEAR(controls->Move().y, 1, 1e-3f) << "the joystick keeps its thumb";

  SimulatedInput::TouchUp(0, {300, 290});
  Frames(3);
  EXPECT_EQ(controls->Move().y, 0);
}
