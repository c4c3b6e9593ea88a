// The chase camera of a driven car: behind and above it, following its heading with a lag so
// that it swings out in turns and shows the car's side, widening its view with speed, and
// pulling in at once when a wall stands between it and the car (easing back out afterwards).
#pragma once

#include "platform/engine.h"

class CarCamera : public Behaviour {
 public:
  // --- designer-set ---
  Ref<Transform> target;             // the car; set by the enter/exit kit
  float distance = 6.5f;             // metres behind the car when nothing is in the way, > 0
  float height = 2.6f;               // metres above the car's origin
  float lookHeight = 1.1f;           // the point above the car it looks at
  float headingLag = 2.5f;           // per second: how fast it swings back behind the car
  float swing = 10.0f;               // degrees of extra swing per radian per second of turning
  float fieldOfView = 60;            // degrees at a standstill
  float fieldOfViewAtTopSpeed = 76;  // degrees at the car's top speed
  float radius = 0.3f;               // metres kept clear around the camera
  float easeOutSpeed = 6.0f;         // metres per second back out when the way clears

  // Places the camera behind the car at once (no lag, no easing).
  void Snap();
  float CurrentDistance() const { return current_; }
  float Yaw() const { return yaw_; }

  void AfterUpdate() override;
  static void Describe(ClassInfo<CarCamera>& c);

 private:
  void Place(float dt, bool snap);

  float yaw_ = 0;      // degrees, the heading it sits behind
  float current_ = 0;  // metres from the look point
  bool placed_ = false;
};
