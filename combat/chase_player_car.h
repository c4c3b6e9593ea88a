// ChasePlayerCar: sets a computer-driven car on the player's car. The car's driver heads for a
// point `sideOffset` metres beside the player's car, so that a pursuer draws up alongside instead
// of braking behind it (the driver stops for anything straight ahead).
#pragma once

#include "platform/engine.h"
#include "platform/kits/car_driver.h"

class ChasePlayerCar : public Behaviour {
 public:
  float sideOffset = 2.2f;  // metres to the player's car's left; 0 aims at its middle

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<ChasePlayerCar>& c);

 private:
  Ref<GameObject> chasePoint_;  // what the driver drives toward
};
