/*
 * Polls the object's health component each frame and replaces the object once that reports death.
 */
#include "combat/lift_car_wreck.h"

#include "combat/health_controller.h"
#include "common/scene_lookup.h"

void LiftCarWreck::Update() {
  if (!SceneLookup::Required(GetComponent<HealthController>()).isDead) return;
  const Transform& car = GetTransform();
  // Made before the destroy, while the pose can still be read.
  Instantiate(wreck, car.Position(), car.Rotation());
  Destroy(&GetGameObject());
}

void LiftCarWreck::Describe(ClassInfo<LiftCarWreck>& c) {
  c.Inherit<Behaviour>().Field("wreck", &LiftCarWreck::wreck);
}
REGISTER_CLASS(LiftCarWreck);
