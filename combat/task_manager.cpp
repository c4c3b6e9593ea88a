/*
 * Runs a timed hand-over that begins when a car enters the trigger. The fade and the hold start at
 * once; the sequence then waits before it moves the car, releases it and retires the task point.
 */
#include "combat/task_manager.h"

#include "combat/mission_car.h"
#include "common/level_cast.h"
#include "common/scene_lookup.h"

namespace {
constexpr float kFadeSeconds = 3;  // the car moves while the screen is dark
constexpr float kHideSeconds = 1;
}  // namespace

void TaskManager::OnTriggerEnter(Collider& other) {
  if (other.GetGameObject().Tag() != "Car") return;
  onFade.Invoke();
  MissionCar::HoldFirst(*this, 1, true);
  StartSequence(ChangeCar());
}

Sequence TaskManager::ChangeCar() {
  co_await Wait(kFadeSeconds);
  auto* cast = SceneLookup::FindBeside<LevelCast>(*this);
  // The level's cast decides which car is the player's; the first mission car stands in only when
  // there is no cast. With no car found, the move is skipped but the later steps still run.
  GameObject* playerCar = cast ? cast->PlayerCar() : MissionCar::First(*this);
  Transform& to = SceneLookup::Required(CarPos.Get()).GetTransform();
  if (playerCar) playerCar->GetTransform().SetPositionAndRotation(to.Position(), to.Rotation());
  // Released only after the move, so the car cannot drive away from the new spot.
  MissionCar::HoldFirst(*this, 0, false);
  if (GameObject* end = EndPoint.Get()) end->SetActive(true);
  MissionCar::RemoveMinimapIcon(GetGameObject());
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
