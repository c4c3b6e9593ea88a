#include "combat/chase_player_car.h"

#include "common/level_cast.h"
#include "common/scene_lookup.h"

void ChasePlayerCar::Start() {
  GameObject* point = Runtime::Get().CreateObject("ChasePoint", &GetTransform());
  chasePoint_ = point;
  CarDriver& driver = SceneLookup::Required(GetGameObject().GetComponent<CarDriver>());
  driver.target = &point->GetTransform();
  // The pursuer is meant to reach the car, not to park short of it.
  driver.arriveDistance = 0;
  driver.obstacleDistance = 0;
  Update();
}

void ChasePlayerCar::Update() {
  const GameObject* car = SceneLookup::Required(SceneLookup::FindBeside<LevelCast>(*this)).PlayerCar();
  if (!car || !chasePoint_) return;
  const Transform& t = car->GetTransform();
  chasePoint_->GetTransform().SetPosition(t.Position() - t.Right() * sideOffset);
}

void ChasePlayerCar::Describe(ClassInfo<ChasePlayerCar>& c) {
  c.Inherit<Behaviour>().Field("sideOffset", &ChasePlayerCar::sideOffset);
}
REGISTER_CLASS(ChasePlayerCar);
