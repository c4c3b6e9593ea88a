// The player's controls in a car: the car set of the key bindings (throttle, brake or reverse,
// steering, handbrake), the gamepad (right trigger throttle, left trigger brake, left stick
// steering) and the on-screen pedals (a steering pair, throttle, brake, handbrake). Read by the
// car whose `controlled` flag is set.
#pragma once

#include "platform/engine.h"
#include "platform/kits/player_controls.h"
#include "platform/ui.h"

// An on-screen button held down with a finger or the mouse (a pedal), not clicked.
class CarPedal : public Behaviour, public PointerDownHandler, public PointerUpHandler {
 public:
  bool Held() const { return held_; }
  // The console's and tests' way of pressing it: true holds, false lets go.
  void Hold(bool held) { held_ = held; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override { held_ = false; }
  static void Describe(ClassInfo<CarPedal>& c);

 private:
  bool held_ = false;
};

class CarControls : public Behaviour {
 public:
  // --- designer-set ---
  Ref<PlayerControls> controls;  // empty: the scene's current controls
  Ref<CarPedal> throttlePedal;   // each optional
  Ref<CarPedal> brakePedal;
  Ref<CarPedal> leftPedal;
  Ref<CarPedal> rightPedal;
  Ref<CarPedal> handbrakePedal;

  float Throttle() const;  // 0..1
  float Brake() const;     // 0..1
  float Steer() const;     // -1 (left) .. 1 (right)
  bool Handbrake() const;

  // The live car controls of the loaded scenes (first found), or nullptr.
  static CarControls* Current();
  static void Describe(ClassInfo<CarControls>& c);

 private:
  bool Key(std::string_view action) const;
};
