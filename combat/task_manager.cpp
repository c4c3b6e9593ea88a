#include "combat/task_manager.h"

#include "character/interaction.h"
#include "common/level_cast.h"
#include "common/scene_lookup.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/minimap.h"

namespace {
constexpr float kFadeSeconds = 3;  // the car moves while the screen is dark
constexpr float kHideSeconds = 1;

// The first car of the bridge's list, which the task point holds while it carries the car.
GameObject* FirstCar() {
  Interaction* bridge = Interaction::Instance.Get();
  return bridge && bridge->IsCarIndex(0) ? bridge->Car1[0].Get() : nullptr;
}

void Hold(bool held) {
  GameObject* car = FirstCar();
  if (!car) return;
  if (auto* controller = car->GetComponent<CarController>()) controller->brake = held ? 1.0f : 0.0f;
  if (auto* body = car->GetComponent<Rigidbody>()) body->SetKinematic(held);
}
}  // namespace

void TaskManager::OnTriggerEnter(Collider& other) {
  if (other.GetGameObject().Tag() != "Car") return;
  onFade.Invoke();
  Hold(true);
  StartSequence(ChangeCar());
}

Sequence TaskManager::ChangeCar() {
  co_await Wait(kFadeSeconds);
  auto* cast = SceneLookup::FindBeside<LevelCast>(*this);
  GameObject* playerCar = cast ? cast->PlayerCar() : FirstCar();
  Transform& to = SceneLookup::Required(CarPos.Get()).GetTransform();
  if (playerCar) playerCar->GetTransform().SetPositionAndRotation(to.Position(), to.Rotation());
  Hold(false);
  if (GameObject* end = EndPoint.Get()) end->SetActive(true);
  if (auto* icon = GetGameObject().GetComponent<MinimapItem>()) icon->RemoveIcon();
  co_await Wait(kHideSeconds);
  GetGameObject().SetActive(false);
}

void TaskManager::Describe(ClassInfo<TaskManager>& c) {
  c.Inherit<Behaviour>()
      .Field("Car", &TaskManager::Car)
      .Field("CarPos", &TaskManager::CarPos)
      .Field("MesRenderer", &TaskManager::MesRenderer)
      .Field("EndPoint", &TaskManager::EndPoint)
      .Field("onFade", &TaskManager::onFade);
}
REGISTER_CLASS(TaskManager);
