/*
 * Runs a mission between two points. The start handler launches a sequence that brakes the car,
 * starts the fade and wakes the listed objects after a wait; the end handler fades again and
 * completes the level. Both reach the level through the LevelFlow found beside this object, which
 * they require.
 */
#include "combat/level1_manager.h"

#include "combat/level_flow.h"
#include "combat/mission_car.h"
#include "common/scene_lookup.h"

void Level1Manager::StartPoint_Reached() { StartSequence(MissionStart()); }

Sequence Level1Manager::MissionStart() {
  LevelFlow& level = SceneLookup::Required(SceneLookup::FindBeside<LevelFlow>(*this));
  MissionCar::RemoveMinimapIcon(*Start_Point);
  // Braked but left dynamic: a career mission does not freeze the car.
  MissionCar::HoldFirst(*this, 1, false);
  Start_Point->SetActive(false);
  level.FadeScreen();
  co_await Wait(3.0f);
  // Three seconds into the 7 s fade, so the enemies and objectives are woken while it still runs.
  for (const Ref<GameObject>& enemy : Enemy) enemy->SetActive(true);
  for (const Ref<GameObject>& objective : Level_Objectives) objective->SetActive(true);
}

void Level1Manager::EndPoint_Reached() {
  LevelFlow& level = SceneLookup::Required(SceneLookup::FindBeside<LevelFlow>(*this));
  level.FadeScreen();
  level.CompleteLevel();
  MissionCar::RemoveMinimapIcon(*End_point);
}

void Level1Manager::Describe(ClassInfo<Level1Manager>& c) {
  c.Inherit<Behaviour>()
      .Field("Start_Point", &Level1Manager::Start_Point)
      .Field("End_point", &Level1Manager::End_point)
      .Field("Enemy", &Level1Manager::Enemy)
      .Field("Level_Objectives", &Level1Manager::Level_Objectives)
      .Op("StartPoint_Reached", &Level1Manager::StartPoint_Reached)
      .Op("EndPoint_Reached", &Level1Manager::EndPoint_Reached);
}
REGISTER_CLASS(Level1Manager);
