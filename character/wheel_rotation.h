// A decorative wheel's spin: a fixed turn about its own x axis every frame, whatever the car does
// (driven wheels are turned by the car controller instead).
#pragma once

#include "platform/engine.h"

class WheelRotation : public Behaviour {
 public:
  float speed = 0;  // taken from the frame time before the first frame; × 500 degrees per frame

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<WheelRotation>& c);
};
