// EnterCar: the trigger volume by a parked car that offers the car-in button while the hero stands
// in it and the current car stands still, and tells the car-entry bridge so.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

class EnterCar : public Behaviour {
 public:
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  static void Describe(ClassInfo<EnterCar>& c);
};
