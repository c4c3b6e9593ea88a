#include "combat/pick_ip_item.h"

#include "combat/mission_car.h"
#include "platform/physics.h"

void PickIpItem::OnTriggerEnter(Collider& other) {
  // Another collider of the hero reported in the same step finds the pick-up already taken.
  if (other.GetGameObject().Tag() != "Player" || !GetGameObject().ActiveSelf()) return;
  End_point->SetActive(true);
  MissionCar::RemoveMinimapIcon(GetGameObject());
  GetGameObject().SetActive(false);
}

void PickIpItem::Describe(ClassInfo<PickIpItem>& c) {
  c.Inherit<Behaviour>().Field("End_point", &PickIpItem::End_point);
}
REGISTER_CLASS(PickIpItem);
