/*
 * Turns the hero's contact with a trigger volume into offers and withdrawals of one car at the
 * scene's CarLift. The offer is renewed for as long as contact is reported, and stops once the car
 * is thrown.
 */
#include "combat/lift_zone.h"

#include "combat/car_lift.h"
#include "combat/throwing_car_module.h"
#include "common/scene_lookup.h"

namespace {
// The hero's own body, not its strike volumes or other triggers it carries.
bool IsLifter(const Collider& other) {
  return dynamic_cast<const CharacterController*>(&other) && other.GetGameObject().CompareTag("Player");
}
}  // namespace

CarLift* LiftZone::Lift() {
  // A failed lookup is tried again at the next call, since only a found lift is kept.
  if (!lift_) lift_ = SceneLookup::FindBeside<CarLift>(*this);
  return lift_.Get();
}

void LiftZone::OnTriggerStay(Collider& other) {
  if (!IsLifter(other)) return;
  auto* thrown = car->GetComponent<ThrowingCarModule>();
  // A car without the throwing module is still offered.
  if (thrown && thrown->thisCarIsThrown) return;
  if (CarLift* lift = Lift()) lift->Offer(*car, other.GetGameObject());
}

void LiftZone::OnTriggerExit(Collider& other) {
  if (!IsLifter(other)) return;
  if (CarLift* lift = Lift()) lift->Withdraw(*car);
}

void LiftZone::HideMarker() {
  if (GameObject* sign = marker.Get()) sign->SetActive(false);
}

void LiftZone::Describe(ClassInfo<LiftZone>& c) {
  c.Inherit<Behaviour>().Field("car", &LiftZone::car).Field("marker", &LiftZone::marker);
}
REGISTER_CLASS(LiftZone);
