#include "combat/open_world_manager.h"

#include "combat/ai_manager.h"
#include "combat/level_flow.h"
#include "combat/mission_car.h"
#include "common/scene_lookup.h"
#include "common/text_format.h"
#include "progress/g_data.h"

namespace {
constexpr std::string_view kTag = "OpenWorldManager";
constexpr float kHoldSeconds = 3.0f;     // the car stays frozen behind the fade
constexpr float kTypeSeconds = 0.1f;     // per character of the objective
constexpr float kObjectiveShown = 5.0f;  // after the last character
}  // namespace

void OpenWorldManager::Start() { MissionCar::HoldFirst(*this, 0, false); }

void OpenWorldManager::StartPoint_Reached() { StartSequence(MissionStart()); }

Sequence OpenWorldManager::MissionStart() {
  LevelFlow& level = SceneLookup::Required(SceneLookup::FindBeside<LevelFlow>(*this));
  MissionCar::RemoveMinimapIcon(*Start_Point);
  MissionCar::HoldFirst(*this, 1, true);
  Start_Point->SetActive(false);
  level.FadeScreen();
  co_await Wait(kHoldSeconds);
  StartSequence(ObjectiveSequence());
  for (const Ref<GameObject>& enemy : Enemy) enemy->SetActive(true);
  for (const Ref<GameObject>& objective : Level_Objectives) {
    objective->SetActive(true);
    Log::Info(kTag, "Objetive Activated");
  }
  MissionCar::HoldFirst(*this, 0, false);
}

void OpenWorldManager::Show_Objectives() { StartSequence(ObjectiveSequence()); }

// Appends to what the text holds: a second run while one types interleaves the two.
Sequence OpenWorldManager::ObjectiveSequence() {
  Objective_Panel->SetActive(true);
  // Split now: the sequence outlives this frame, and the field may change meanwhile.
  for (const std::string& character : Utf8Characters(Mission_Objective)) {
    co_await Wait(kTypeSeconds);
    Objective_text->text += character;
  }
  co_await Wait(kObjectiveShown);
  Objective_Panel->SetActive(false);
}

void OpenWorldManager::EndPoint_Reached() {
  // Once a pursuer has caught the player the level is lost, though the reload is still a few
  // seconds off: reaching the end point in those seconds wins nothing.
  for (const AIManager* pursuer : Runtime::Get().FindObjectsOfType<AIManager>())
    if (pursuer->Caught()) return;
  LevelFlow& level = SceneLookup::Required(SceneLookup::FindBeside<LevelFlow>(*this));
  MissionCar::HoldFirst(*this, 1, true);
  level.FadeScreen();
  level.CompleteLevel();
  MissionCar::RemoveMinimapIcon(*End_point);
  if (const GData* data = GData::Instance.Get())
    Log::Info(kTag, "Open world frontier " + std::to_string(data->Open_Current_Level));
  level.ShowLoadingPanel();
  // The level selection lives in the menu scene: the next level is this scene loaded again.
  Runtime::Get().LoadSceneInBackground("Gameplay");
  End_point->SetActive(false);
}

void OpenWorldManager::Describe(ClassInfo<OpenWorldManager>& c) {
  c.Inherit<Behaviour>()
      .Field("Start_Point", &OpenWorldManager::Start_Point)
      .Field("End_point", &OpenWorldManager::End_point)
      .Field("Enemy", &OpenWorldManager::Enemy)
      .Field("Level_Objectives", &OpenWorldManager::Level_Objectives)
      .Field("Mission_Objective", &OpenWorldManager::Mission_Objective)
      .Field("Objective_text", &OpenWorldManager::Objective_text)
      .Field("Objective_Panel", &OpenWorldManager::Objective_Panel)
      .Op("StartPoint_Reached", &OpenWorldManager::StartPoint_Reached)
      .Op("EndPoint_Reached", &OpenWorldManager::EndPoint_Reached)
      .Op("Show_Objectives", &OpenWorldManager::Show_Objectives);
}
REGISTER_CLASS(OpenWorldManager);
