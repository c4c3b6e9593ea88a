// ChasePlayerCar: sets a car on the player's car. The car's computer driver (added when it has
// none) heads for a point `sideOffset` metres beside the player's car, so that a pursuer draws up
// alongside instead of braking behind it (the driver stops for anything straight ahead). A chaser
// that `givesUp` vanishes once it is within reach (AIChaser).
#pragma once

#include "platform/engine.h"
#include "platform/kits/car_driver.h"

class ChasePlayerCar : public Behaviour {
 public:
  Ref<GameObject> car;      // the pursuing car (a CarController on it); empty: this object
  float sideOffset = 2.2f;  // metres to the player's car's left; 0 aims at its middle
  float cruiseSpeed = 70;   // km/h the driver goes at most
  bool givesUp = false;     // the car carries an AIChaser

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<ChasePlayerCar>& c);

 private:
  Ref<GameObject> chasePoint_;  // what the driver drives toward
};
