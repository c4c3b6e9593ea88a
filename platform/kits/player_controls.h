// The player's controls: one place that turns the keyboard (through the bindings file), the mouse,
// a gamepad and the touch screen into what the hero kits read (a move direction, run, jump, a look
// turn) and into presses of the game's actions. An action with an on-screen button presses that
// button, and only while the button is shown and interactable, so a key never does what the
// screen does not offer at that moment; an action without a button fires its event list.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/input_bindings.h"
#include "platform/kits/touch_joystick.h"
#include "platform/ui.h"

struct ControlAction {
  std::string action;    // the action's name in the bindings' control set
  Ref<Button> button;    // pressed as a user would; optional
  EventList onPress;     // fired when there is no button
  EventList whenPaused;  // fired instead of onPress while the game clock is slowed (paused)

  static void Describe(ClassInfo<ControlAction>& c);
};

class PlayerControls : public Behaviour {
 public:
  // --- designer-set ---
  std::string bindings = "input_bindings";  // content/config/NAME.json
  std::string controlSet = "onFoot";        // the section read now
  Ref<TouchJoystick> joystick;              // optional
  float touchLookDegreesPerPixel = 0.25f;   // a finger dragged on the free right half
  float mouseLookDegreesPerPixel = 0.2f;    // the mouse dragged with a button held
  float stickLookDegreesPerSecond = 150;    // the gamepad's right stick
  std::vector<ControlAction> actions;

  // What the hero reads this frame. Move: x right, y forward, length at most 1.
  Vec2 Move() const { return move_; }
  bool Run() const { return run_; }
  bool JumpPressed() const { return jump_; }
  // Degrees to turn the camera this frame: x yaw (right positive), y pitch (up positive).
  Vec2 Look() const { return look_; }

  // An on-screen button's press of `action` ("jump", "fire"): the kits read it in the next update
  // through Triggered (and a jump through JumpPressed).
  void Press(std::string action);
  bool Triggered(std::string_view action) const;

  // Whether the loaded bindings hold `action` down / pressed it this frame in the current set.
  bool Held(std::string_view action) const;
  bool Pressed(std::string_view action) const;

  // The live controls of the loaded scenes (first created), or nullptr.
  static PlayerControls* Current();

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<PlayerControls>& c);

 private:
  void ReadMove();
  void ReadLook();
  void FireActions();

  InputBindings loaded_;
  bool loadedOk_ = false;
  Vec2 move_, look_;
  bool run_ = false, jump_ = false;
  std::vector<std::string> requested_, triggered_;  // presses from buttons: waiting, this frame
  int lookFinger_ = -1;
  bool mouseLooking_ = false;
};
