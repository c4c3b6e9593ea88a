// A free camera flown along the world's axes (not its own): "Vertical" moves it left, "Horizontal"
// forward, and "Fire1" up.
#pragma once

#include "platform/engine.h"

class MoveCamera : public Behaviour {
 public:
  float speed = 3;      // metres per second at full input, left and forward
  float ZoomSpeed = 3;  // metres per second upward while "Fire1" is held

  void AfterUpdate() override;
  static void Describe(ClassInfo<MoveCamera>& c);
};
