/*
 * Turns a choice of mode and level into the static values a gameplay run reads, then gets the
 * scene loading. Start reads the save and surveys the level content before it sets the buttons,
 * since their state depends on both. A career level is loaded by the delayed LoadGame here, while
 * the open world and Next hand over to MenuSystem, whose instance must exist by then.
 */
#include "frontend/level_system.h"

#include "frontend/menu_system.h"
#include "platform/ui.h"
#include "progress/g_data.h"
#include "progress/game_manager.h"
#include "progress/owned_hero.h"

namespace {
constexpr std::string_view kTag = "LevelSystem";
}  // namespace

void LevelSystem::OnCreate() { instance.ClaimIfEmpty(this); }

void LevelSystem::Start() {
  GData::Instance->LoadGameData();
  content = LevelContent::OfGameplayScene();
  RefreshButtons();
}

void LevelSystem::RefreshButtons() {
  // Whatever mode the last run left, the career panel shows the saved frontier.
  Unlockedlevels = GData::Instance->Career_Current_Level;
  Log::Info(kTag, "Unlocked career levels: " + std::to_string(Unlockedlevels));
  Transform& list = LevelsButton1->GetTransform();
  for (int index = 1; index <= kCareerLevels; ++index) {
    // Level n sits at child n, so ten levels need eleven children. A shorter list logs the first
    // missing level and ends the loop; the open-world button is still updated afterwards.
    if (size_t(index) >= list.ChildCount()) {
      Log::Error(kTag, "the career list has no button for level " + std::to_string(index));
      break;
    }
    // Level 1 is open even with a frontier of 0, but it needs content like the others. With a
    // frontier of 3, levels 1 to 3 can be usable and 4 to 10 are locked.
    bool usable = (index == 1 || index <= Unlockedlevels) && content.HasContent(GameMode::Career, index);
    list.GetChild(size_t(index))->GetGameObject().GetComponent<Button>()->interactable = usable;
  }
  // The set-up plays level 1 for an open-world number past its list; judge the level it will play.
  int openNo = GData::Instance->Open_Current_Level;
  // With five open-world levels, 0 and 6 both become 1 while 5 stays. Only this local copy
  // changes, not the save record.
  if (openNo < 1 || openNo > int(content.openWorld.size())) openNo = 1;
  if (Button* open = OpenWorldButton.Get())
    open->interactable = content.HasContent(GameMode::OpenWorld, openNo);
}

void LevelSystem::OnClickMode1() {
  GameManager::Instance->Game_Mode = GameMode::Career;
  // Refreshed before the panel is shown, so it opens with current button states.
  RefreshButtons();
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
  // LoadGame is named by text here and in Describe; a rename has to change both strings.
  CallLater("LoadGame", kCareerLoadDelay);
}

void LevelSystem::LoadGame() {
  OwnedHero::EnsureSelectedOwned();
  async = Runtime::Get().LoadSceneInBackground("Gameplay");
}

void LevelSystem::OnClickOpenWorld() {
  GameManager::Instance->Game_Mode = GameMode::OpenWorld;
  // Passed on as saved, without the fallback to 1 that RefreshButtons applies for its own check.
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
      .Field("OpenWorldButton", &LevelSystem::OpenWorldButton)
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
