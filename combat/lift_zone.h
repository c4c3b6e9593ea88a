// LiftZone: the reach around a throwable car. While a character body (the hero) stands in its
// trigger volume, the car is offered to the scene's CarLift; leaving the volume withdraws it.
// A car already thrown is not offered again; its marker (the sign over it) goes once it is lifted.
#pragma once

#include "combat/car_lift.h"
#include "platform/engine.h"
#include "platform/physics.h"

class LiftZone : public Behaviour {
 public:
  Ref<GameObject> car;     // the throwable car this zone belongs to
  Ref<GameObject> marker;  // optional: the sign over the car, shown while the car waits to be lifted

  void HideMarker();  // the car has been lifted

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Describe(ClassInfo<LiftZone>& c);

 private:
  CarLift* Lift();  // the scene's CarLift, looked up once
  Ref<CarLift> lift_;
};
