// CarUpdate: a trigger volume on a drivable car that makes that car the current one when the hero
// walks into it. Its object's name is the car's index in the car-entry bridge's car list.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

class CarUpdate : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
  static void Describe(ClassInfo<CarUpdate>& c);
};
