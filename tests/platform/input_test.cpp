// Input: key states across frames, key names, axes and buttons, touches, the back key.
#include "platform/input.h"

#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.h"

namespace {
// Runs on a scene without objects. A test simulates events, runs a frame so that they take effect,
// and then reads Input.
class InputState : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LoadScene(R"({"objects": []})");
  }
  // "held/down/up" of a key in the current frame.
  std::string StateOf(KeyCode k) {
    // Each letter keeps its place and a dash stands for false, so "--U" is a key let go in this
    // frame and no longer held.
    return std::string(Input::GetKey(k) ? "H" : "-") + (Input::GetKeyDown(k) ? "D" : "-") +
           (Input::GetKeyUp(k) ? "U" : "-");
  }
};

TEST_F(InputState, KeysArePressedHeldAndReleasedAcrossFrames) {
  SimulatedInput::KeyDown(KeyCode::A);
  std::vector<std::string> frames;
  for (int i = 0; i < 4; ++i) {
    // Released before the third frame, so that frame alone shows the up and the fourth shows
    // nothing.
    if (i == 2) SimulatedInput::KeyUp(KeyCode::A);
    Frames(1);
    frames.push_back(StateOf(KeyCode::A));
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"HD-", "H--", "--U", "---"}));
  // A tap holds for exactly one frame.
  SimulatedInput::Tap(KeyCode::Space);
  Frames(1);
  EXPECT_EQ(StateOf(KeyCode::Space), "HD-");
  Frames(1);
  EXPECT_EQ(StateOf(KeyCode::Space), "--U");
  // A second down while held is no new press; down and up within one frame are both seen.
  SimulatedInput::KeyDown(KeyCode::B);
  // Closes the frame of the first press, so the next KeyDown finds B already held.
  SimulatedInput::EndFrame();
  SimulatedInput::KeyDown(KeyCode::B);
  Frames(2);
  EXPECT_EQ(StateOf(KeyCode::B), "H--");
  // B is still held here. The up, down and up leave it released, with both edges seen in the one
  // frame.
  SimulatedInput::KeyUp(KeyCode::B);
  SimulatedInput::KeyDown(KeyCode::B);
  SimulatedInput::KeyUp(KeyCode::B);
  Frames(1);
  EXPECT_EQ(StateOf(KeyCode::B), "-DU");
}

TEST_F(InputState, KeyNamesCoverTheGamesKeys) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  for (Case c : {Case{"a", KeyCode::A}, Case{"Z", KeyCode::Z}, Case{"7", KeyCode::Alpha7},
                 Case{"return", KeyCode::Return}, Case{"escape", KeyCode::Escape}, Case{"tab", KeyCode::Tab},
                 Case{"space", KeyCode::Space}, Case{"left shift", KeyCode::LeftShift},
                 Case{"left ctrl", KeyCode::LeftControl}, Case{"`", KeyCode::BackQuote},
                 Case{"f12", KeyCode::F12}, Case{"joystick button 3", KeyCode::JoystickButton3},
                 Case{"mouse 1", KeyCode::Mouse1}, Case{"shift", KeyCode::None}}) {
    EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    // KeyName may spell a key differently from the table; its answer only has to lead back to the
    // same key. None is left out, as "shift" without a side names no key.
    if (c.key != KeyCode::None) {
      EXPECT_EQ(KeyFromName(KeyName(c.key)), c.key) << c.name;
    }
  }
  SimulatedInput::KeyDown(KeyCode::JoystickButton3);
  Frames(1);
  EXPECT_TRUE(Input::GetKey("joystick button 3"));
  EXPECT_FALSE(Input::GetKey("hyper"));
  // Asked a second time so that the count below can tell one report per name from one per call.
  EXPECT_FALSE(Input::GetKey("hyper"));
  int reports = 0;
  for (const LogLine& l : Log::Captured())
    reports += l.text.find("unknown key \"hyper\"") != std::string::npos;
  EXPECT_EQ(reports, 1) << "an unknown name is reported once";
}

TEST_F(InputState, AxesEaseTowardTheKeysAndButtonsReadTheirKeys) {
  SimulatedInput::KeyDown(KeyCode::D);
  Frames(10);  // 1/6 s at 3 units per second
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  // Another 20 frames would add 1 to the 0.5 reached so far; the axis stops at exactly 1.
  Frames(20);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
  // Reversing passes through rest at once.
  SimulatedInput::KeyUp(KeyCode::D);
  SimulatedInput::KeyDown(KeyCode::LeftArrow);
  Frames(1);
  // From 1 the axis drops to 0 and then takes one frame's step, 3 / 60 = 0.05, toward the left.
  // Easing down from 1 would read 0.95.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
  SimulatedInput::SetAxis("Vertical", 0.4f);
  Frames(1);
  // A simulated axis value is read as set: easing would have reached only 0.05 after one frame.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.4f);
  EXPECT_EQ(Input::GetAxis("Sideways"), 0);

  EXPECT_FALSE(Input::GetButton("Fire1"));
  SimulatedInput::MouseButton(0, true);
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetMouseButton(0));
  SimulatedInput::KeyDown(KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(Input::BackKeyDown());
  // No mouse release was simulated, so the button is still held a frame later, beside the Escape
  // press.
  EXPECT_TRUE(Input::GetButton("Fire1"));
}

TEST_F(InputState, TouchesGoThroughTheirPhases) {
  SimulatedInput::TouchDown(3, {10, 20});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  // GetTouch takes a position in the list of current touches, not a finger id: finger 3 is the
  // only touch, so it is at 0.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  SimulatedInput::TouchMove(3, {15, 28});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The move since the last frame: 15 - 10 and 28 - 20.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 8}));
  SimulatedInput::TouchUp(3, {15, 28});
  Frames(1);
  // A lifted finger stays readable for one frame as Ended and leaves the list in the next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range reads a default touch";
  // The first id past the range; the message is there at once, without running a frame.
  SimulatedInput::TouchDown(64, {0, 0});
  EXPECT_TRUE(Log::CapturedContains("touch id 64 is outside 0..63"));
}
}  // namespace
