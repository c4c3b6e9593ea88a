#include "frontend/level_system.h"

#include "frontend/menu_system.h"
#include "platform/ui.h"
#include "progress/g_data.h"
#include "progress/game_manager.h"

namespace {
constexpr std::string_view kTag = "LevelSystem";
void ResetLevelSystemSlot() { LevelSystem::instance.Reset(); }
REGISTER_RUN_STATICS(ResetLevelSystemSlot);
}  // namespace

void LevelSystem::OnCreate() {
  if (!instance) instance = this;
}

void LevelSystem::Start() {
  GData::Instance->LoadGameData();
  if (GameManager::Instance->Game_Mode == GameMode::Career) {
    Unlockedlevels = GData::Instance->Career_Current_Level;
    Log::Info(kTag, "Unlocked career levels: " + std::to_string(Unlockedlevels));
  }
  RefreshCareerButtons();
}

void LevelSystem::RefreshCareerButtons() {
  if (Unlockedlevels < 1 || Unlockedlevels > kCareerLevels) return;
  Transform& list = LevelsButton1->GetTransform();
  // The frontier is read again at every step, as the save record may move it meanwhile.
  for (int index = 1; index <= GData::Instance->Career_Current_Level; ++index) {
    if (size_t(index) >= list.ChildCount()) {
      Log::Error(kTag, "the career list has no button for level " + std::to_string(index));
      return;
    }
    list.GetChild(size_t(index))->GetGameObject().GetComponent<Button>()->interactable = true;
    Log::Info(kTag, "career level " + std::to_string(index) + " usable");
  }
}

void LevelSystem::OnClickMode1() {
  GameManager::Instance->Game_Mode = GameMode::Career;
  Mode1->SetActive(true);
}

void LevelSystem::OnClickMode2() {
  Mode1->SetActive(false);
  Mode2->SetActive(true);
  Mode3->SetActive(false);
}

void LevelSystem::OnClickMode3() {
  Mode1->SetActive(false);
  Mode2->SetActive(false);
  Mode3->SetActive(true);
}

void LevelSystem::OnClickLevelsBack() {
  Mode1->SetActive(false);
  Mode2->SetActive(false);
  Mode3->SetActive(false);
  Modespanle->SetActive(true);
}

void LevelSystem::onClickLevel(int Levels) {
  MenuSystem::instance->LoadingPanel->SetActive(true);
  Career_Level_No = Levels;
  GData::Instance->Career_Current_Level = Levels;
  CallLater("LoadGame", kCareerLoadDelay);
}

void LevelSystem::LoadGame() { async = Runtime::Get().LoadSceneInBackground("Gameplay"); }

void LevelSystem::OnClickOpenWorld() {
  GameManager::Instance->Game_Mode = GameMode::OpenWorld;
  OpenWorld_Level_No = GData::Instance->Open_Current_Level;
  MenuSystem::instance->LoadGamePlay();
}

void LevelSystem::OnClickNext() { MenuSystem::instance->LoadGamePlay(); }

void LevelSystem::onClickBack() {
  MenuSystem::instance->MainMunuCalling();
  MenuSystem::instance->MainCamera->SetEnabled(true);
}

void LevelSystem::Describe(ClassInfo<LevelSystem>& c) {
  c.Inherit<Behaviour>()
      .Inherit<LevelSystemStatics>()
      .Static("instance", &instance)
      .Field("LevelsButton1", &LevelSystem::LevelsButton1)
      .Field("Mode1", &LevelSystem::Mode1)
      .Field("Mode2", &LevelSystem::Mode2)
      .Field("Mode3", &LevelSystem::Mode3)
      .Field("Modespanle", &LevelSystem::Modespanle)
      .Field("Unlockedlevels", &LevelSystem::Unlockedlevels)
      .Op("OnClickMode1", &LevelSystem::OnClickMode1)
      .Op("OnClickMode2", &LevelSystem::OnClickMode2)
      .Op("OnClickMode3", &LevelSystem::OnClickMode3)
      .Op("OnClickLevelsBack", &LevelSystem::OnClickLevelsBack)
      .Op("onClickLevel", &LevelSystem::onClickLevel)
      .Op("LoadGame", &LevelSystem::LoadGame)
      .Op("OnClickOpenWorld", &LevelSystem::OnClickOpenWorld)
      .Op("OnClickNext", &LevelSystem::OnClickNext)
      .Op("onClickBack", &LevelSystem::onClickBack);
}
REGISTER_CLASS(LevelSystem);
