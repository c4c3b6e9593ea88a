/*
 * Picks the level's first car and sets its brake and kinematic flag, and takes minimap icons down.
 * HoldFirst passes what First finds to Hold and does nothing when there is no car.
 */
#include "combat/mission_car.h"

#include "character/interaction.h"
#include "common/level_cast.h"
#include "common/scene_lookup.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/minimap.h"
#include "platform/physics.h"

namespace MissionCar {

GameObject* First(const Component& self) {
  // The car-entry bridge's first car; a level without the bridge has only the player's car.
  if (const Interaction* bridge = Interaction::Instance.Get(); bridge && bridge->IsCarIndex(0))
    return bridge->Car1[0].Get();
  // Also reached when the bridge exists but has no car at index 0.
  const LevelCast* cast = SceneLookup::FindBeside<LevelCast>(self);
  return cast ? cast->PlayerCar() : nullptr;
}

bool Hold(GameObject& car, float brake, bool kinematic) {
  auto* controller = car.GetComponent<CarController>();
  if (!controller) return false;
  controller->brake = brake;
  // A car with the kit but no rigid body still gets the brake, and the result is true.
  if (auto* body = car.GetComponent<Rigidbody>()) body->SetKinematic(kinematic);
  return true;
}

void HoldFirst(const Component& self, float brake, bool kinematic) {
  if (GameObject* car = First(self)) Hold(*car, brake, kinematic);
}

void RemoveMinimapIcon(GameObject& object) {
  if (auto* item = object.GetComponent<MinimapItem>()) item->RemoveIcon();
}

}  // namespace MissionCar
