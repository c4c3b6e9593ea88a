/*
 * Start gives the driver a marker object as its target once; each Update then moves only that
 * marker, so the driver follows a moving car through one unchanged transform.
 */
#include "combat/chase_player_car.h"

#include "combat/ai_chaser.h"
#include "common/level_cast.h"
#include "common/scene_lookup.h"

void ChasePlayerCar::Start() {
  GameObject& pursuer = car ? *car : GetGameObject();
  chasePoint_ = Runtime::Get().CreateObject("ChasePoint", &pursuer.GetTransform());
  CarDriver* driver = pursuer.GetComponent<CarDriver>();
  if (!driver) driver = pursuer.AddComponent<CarDriver>();
  // A driver already on the car is reused, but its own target, speed and distances are overwritten
  // here.
  driver->target = &chasePoint_->GetTransform();
  driver->cruiseSpeed = cruiseSpeed;
  // The pursuer is meant to reach the car, not to park short of it.
  driver->arriveDistance = 0;
  driver->obstacleDistance = 0;
  if (givesUp && !pursuer.GetComponent<AIChaser>()) pursuer.AddComponent<AIChaser>();
  // Places the point now, so it doesn't wait for the first frame's Update.
  Update();
}

void ChasePlayerCar::Update() {
  const GameObject* playerCar = SceneLookup::Required(SceneLookup::FindBeside<LevelCast>(*this)).PlayerCar();
  if (!playerCar || !chasePoint_) return;
  const Transform& t = playerCar->GetTransform();
  // With the car at x = 10, its right along +x and an offset of 2.2, the point lands at x = 7.8; a
  // negative offset would put it on the right.
  chasePoint_->GetTransform().SetPosition(t.Position() - t.Right() * sideOffset);
}

void ChasePlayerCar::Describe(ClassInfo<ChasePlayerCar>& c) {
  c.Inherit<Behaviour>()
      .Field("car", &ChasePlayerCar::car)
      .Field("sideOffset", &ChasePlayerCar::sideOffset)
      .Field("cruiseSpeed", &ChasePlayerCar::cruiseSpeed)
      .Field("givesUp", &ChasePlayerCar::givesUp);
}
REGISTER_CLASS(ChasePlayerCar);
