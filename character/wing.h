// Aerodynamic lift on a car: a force along the wing's up direction, growing with the square of
// the speed of the rigid body the wing hangs under, applied at the wing's place.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

class Wing : public Behaviour {
 public:
  Ref<Rigidbody> body;        // found at creation: the nearest rigid body on the wing or above it
  float liftCoefficient = 0;  // N per (m/s)²; negative presses the car down

  void OnCreate() override;
  void Update() override;
  static void Describe(ClassInfo<Wing>& c);
};
