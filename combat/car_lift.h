// CarLift: the hero lifting a throwable car overhead and hurling it. A lift zone beside a car offers
// it (the lift button shows); LiftCar raises it onto the hold above the lifter's head; ThrowCar
// launches it along the camera's facing and marks it thrown, which arms its ThrowingCarModule.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/tween.h"

class CarLift : public Behaviour {
 public:
  Ref<Behaviour> hud;             // the level controller, found at start; not read further
  Ref<GameObject> carToBeLifted;  // the car offered by a lift zone, then the one carried
  Ref<GameObject> carTransform;   // the carried car's pose: a child of liftCarParent, over the head
  Ref<GameObject> liftCarParent;  // carries a lifted car; rides on the lifter's head while it does
  Ref<GameObject> liftButton;     // shown while a car is offered and none is carried
  Ref<GameObject> throwButton;    // shown once a lifted car is overhead
  Ref<AudioSource> liftSound;     // optional
  Ref<AudioSource> throwSound;    // optional
  float liftSeconds = 0.6f;       // the raise from the street onto the hold
  float throwSpeed = 16;          // m/s along the camera's facing, level with the ground
  float throwRise = 4;            // m/s upward on release, for the arc

  void Start() override;
  void Update() override;  // withdraws an offer whose lifter left play (a car ride, the monster)

  void LiftCar();   // the lift button
  void ThrowCar();  // the throw button

  // A lift zone reports `lifter` standing beside `car` (every physics step), or leaving it.
  void Offer(GameObject& car, GameObject& lifter);
  void Withdraw(const GameObject& car);
  bool Carrying() const { return carrying_; }

  static void Describe(ClassInfo<CarLift>& c);

 private:
  void ShowButtons();
  // The car's colliders, its parts' included, leave the world while it is carried (it would sweep
  // through its lifter and block the camera); those that were on come back for the flight.
  void StowColliders(GameObject& car);
  void RestoreColliders();

  Ref<GameObject> lifter_;
  Ref<Transform> carHome_;
  std::vector<Ref<Collider>> stowed_;  // the carried car's parent before the lift; the throw gives it back
  bool carrying_ = false;
  bool overhead_ = false;  // the raise has finished: the car can be thrown
  TweenHandle raise_;
};
