#include "combat/mission_car.h"

#include "common/level_cast.h"
#include "common/scene_lookup.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/minimap.h"
#include "platform/physics.h"

namespace MissionCar {

GameObject* First(const Component& self) {
  const LevelCast* cast = SceneLookup::FindBeside<LevelCast>(self);
  return cast ? cast->PlayerCar() : nullptr;
}

bool Hold(GameObject& car, float brake, bool kinematic) {
  auto* controller = car.GetComponent<CarController>();
  if (!controller) return false;
  controller->brake = brake;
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
