// ThrowingCarModule: a throwable car. Once it is marked thrown, its killing volume's box collider
// switches on (once), and every car tagged "LiftCar" staying inside the car's trigger volume takes
// 100 through its HealthController each physics step, which the target's one-second hit latch
// lets through at most once a second.
#pragma once

#include "combat/car_lift.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

class ThrowingCarModule : public Behaviour {
 public:
  Ref<GameObject> enemyKiller;   // carries the box collider switched on by the throw
  Ref<CarLift> carLift;          // the scene's first CarLift, found at start; not read further
  bool thisCarIsThrown = false;  // set by the throw
  Ref<AudioSource> explosion;    // not read
  bool PlayOnce = false;         // the throw has been armed

  void Start() override;
  void Update() override;
  // Every physics step of contact, the first included, reports a stay.
  void OnTriggerStay(Collider& other) override;

  static void Describe(ClassInfo<ThrowingCarModule>& c);

 private:
  Sequence ArmingWait();
};
