// Menus driven by a gamepad or the keyboard: a focus that the directional pad, the left stick or
// the arrow keys move between the buttons on screen, and a submit key (A, Return) that presses the
// focused one as a pointer would. The back key (Escape, B) is the input layer's and the menus read
// it themselves.
//
// Only buttons a pointer could press right now take the focus: shown, interactable, and the top-most
// widget at their centre (so the buttons under an open panel are skipped). When the focused button
// goes away (its panel closed, it was disabled) the focus goes back to the latest earlier one that is
// pressable again, else to where the screen's focus starts (see `preferred`). The focus frame shows from the
// first navigation or submit press until the mouse or a finger presses somewhere: touch and mouse players
// never see it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/input_bindings.h"
#include "platform/ui.h"

class MenuNavigator : public Behaviour {
 public:
  // --- designer-set ---
  std::string bindings = "input_bindings";  // content/config/NAME.json
  std::string controlSet = "menus";         // its actions "up", "down", "left", "right", "submit"
  Ref<RectTransform> frame;  // drawn round the focused button: a widget anchored at its canvas's bottom left
  float framePadding = 8;    // canvas units the frame reaches past the button on each side
  // Where the focus starts on a screen: the first of these that is pressable, else the first button
  // in reading order (top row first, left to right).
  std::vector<Ref<Button>> preferred;
  float stickThreshold = 0.5f;   // stick travel that counts as one push
  float repeatDelay = 0.45f;     // seconds a held direction waits before repeating (unscaled time)
  float repeatInterval = 0.15f;  // seconds between repeats after that

  // The focused button, or null.
  Button* Focused() const { return focused_.Get(); }
  // Whether the focus frame is showing (navigation in use since the last pointer press).
  bool Showing() const { return showing_; }
  // Moves the focus one step: "up", "down", "left" or "right"; the first step only shows the
  // focus where it is. The console and tests use it as a player's press would.
  void Navigate(std::string direction);
  // Presses the focused button (shows the focus first if it was hidden).
  void Submit();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Describe(ClassInfo<MenuNavigator>& c);

 private:
  struct Candidate {
    Button* button;
    ScreenRect rect;
  };
  std::vector<Candidate> Candidates() const;
  bool Pressable(const Button* button, const std::vector<Candidate>& all, ScreenRect* rect = nullptr) const;
  // Keeps the focus on a pressable button: the current one, an earlier one, or the first.
  void KeepFocusValid(const std::vector<Candidate>& all);
  void Focus(Button* button);
  void Step(Vec2 direction);
  void Move(Vec2 direction);   // a step, or only showing the focus when it was hidden
  Vec2 HeldDirection() const;  // keys and stick, each axis -1, 0 or 1
  void PlaceFrame(const std::vector<Candidate>& all);

  InputBindings loaded_;
  bool loadedOk_ = false;
  Ref<Button> focused_;
  std::vector<Ref<Button>> earlier_;  // focus history, most recent last
  bool showing_ = false;
  Vec2 heldDirection_;
  float heldFor_ = 0, nextRepeat_ = 0;
};
