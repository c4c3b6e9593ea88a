// The level set-up's start: the record of the level, the hero, the car, the level's content, the
// counters and the countdown. The switches and sequences of the running level are in
// gameplay_handler_actions.cpp.
#include "level/gameplay_handler.h"

#include "combat/sky_box_runtime.h"
#include "combat/traffic_spawner.h"
#include "common/scene_lookup.h"
#include "level/game_system.h"
#include "level/game_timer.h"
#include "platform/base/settings.h"
#include "progress/constants.h"
#include "progress/game_manager.h"
#include "progress/level_selection_state.h"
#include "progress/owned_hero.h"
#include "progress/progress_keys.h"

namespace {
constexpr std::string_view kTag = "GameplayHandler";
constexpr const char* kNotReadyNotice = "This level is not ready yet. Back to the menu...";
constexpr float kNoticeSeconds = 3.0f;

// Level numbers are 1-based: in a list of 40, level 1 is entry 0 and level 40 is entry 39, while 0
// and 41 give nullptr. The pointer leads into the vector, so it holds only while the list is not
// resized.
const Level* RecordOf(const std::vector<Level>& list, int levelNo) {
  if (levelNo < 1 || levelNo > int(list.size())) return nullptr;
  return &list[size_t(levelNo - 1)];
}

// Copies position and rotation only; the object's scale and parent stay as they are.
void PlaceAt(GameObject& object, const Transform& pose) {
  object.GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
}
}  // namespace

void GameplayHandler::OnCreate() {
  instance.ClaimIfEmpty(this);
  // Before any part of the level reads the hero index at its start.
  OwnedHero::EnsureSelectedOwned();
}

const Level* GameplayHandler::CurrentRecord() const {
  return RecordOf(openWorld_ ? OpenWorld_GameLevel : Career_GameLevel, Level_No);
}

LevelContent::Survey GameplayHandler::Content() const {
  return LevelContent::Of(Career_GameLevel, OpenWorld_GameLevel);
}

const Level* GameplayHandler::CareerRecord() const { return RecordOf(Career_GameLevel, Level_No); }

GameObject* GameplayHandler::SelectedHero() const {
  // A negative setting turns into a huge size_t, fails the bound check and gives nullptr like an
  // index past the end.
  size_t index = size_t(Settings::GetInt(ProgressKeys::SelectedPlayer));
  return index < Player.size() ? Player[index].Get() : nullptr;
}

::GameTimer* GameplayHandler::LevelTimer() const {
  // Inside this class the plain name GameTimer means the field that holds the object; the
  // behaviour class needs the leading colons.
  GameObject* holder = GameTimer.Get();
  return holder ? holder->GetComponent<::GameTimer>() : nullptr;
}

// The series and the level number are settled first, because CurrentRecord depends on both and the
// later steps read the record through it. A level without content returns before anything is
// placed, and playable_ stays false.
void GameplayHandler::Start() {
  // Without a GameManager the level is played as a career level.
  openWorld_ = GameManager::Instance && GameManager::Instance->Game_Mode == GameMode::OpenWorld;
  if (openWorld_) {
    // Past the end of the open-world list the series starts over instead of reading a record
    // that does not exist; the level number follows, so winning it is judged as level 1.
    int& openNo = LevelSystemStatics::OpenWorld_Level_No;
    if (openNo < 1 || openNo > int(OpenWorld_GameLevel.size())) {
      Log::Warning(kTag, "open-world level " + std::to_string(openNo) + " is past the list; playing level 1");
      openNo = 1;
    }
    Level_No = openNo;
  } else {
    Level_No = LevelSystemStatics::Career_Level_No;
  }
  const Level* record = CurrentRecord();
  GameMode mode = openWorld_ ? GameMode::OpenWorld : GameMode::Career;
  // The record may still be null here; LevelContent::Of takes the pointer as it is, and the
  // warning tells a missing record from an empty one.
  if (!LevelContent::HasContent(LevelContent::Of(record), mode)) {
    // Reached through an old save or a stale number: a notice and the way back, not a dead end.
    Log::Warning(kTag, std::string(record ? "nothing to play in " : "no record of ") +
                           (openWorld_ ? "open-world" : "career") + " level " + std::to_string(Level_No) +
                           "; back to the menu");
    StartSequence(BackToMenu());
    return;
  }
  playable_ = true;

  // ActiveSafePlace compares this total with enemiesKilled and shows the marker only when the two
  // are equal.
  Constants::totalEnemies = record->EnemyCount();
  ActivePlayer();
  ActiveCar();
  SceneLookup::Required(instance->LevelTimer()).SetEnabled(true);
  // The values in Constants are static and outlive a scene load, so the flags and kills of the
  // previous run have to be cleared here.
  Constants::levelComplete = false;
  Constants::isEscapeLevel = false;
  finish->SetActive(false);
  Constants::enemiesKilled = 0;
  // The typed objective and the countdown are timed waits; a slowed scale still in force would
  // stretch them.
  Time::SetTimeScale(1);
  // Comes before ActiveLevelObject, so the fighters' flags are already set when the level's
  // content is switched on.
  if (!openWorld_) SendHunters(*record);
  ActiveLevelObject();
  if (openWorld_) {
    // The sky and the traffic spawner are optional in the scene; each step is skipped when the
    // lookup finds none.
    if (skyBoxRuntime* sky = SceneLookup::FindBeside<skyBoxRuntime>(*this)) sky->UseLevelSky(record->Sky);
    // A quiet level: no cars placed, or none left if the spawner has already placed them.
    if (TrafficSpawner* traffic = SceneLookup::FindBeside<TrafficSpawner>(*this);
        traffic && !record->Traffic) {
      traffic->spawnTraffic = false;
      traffic->ClearTraffic();
    }
  } else {
    StartSequence(ObjectiveSequence());
  }
  Timer->SetActive(true);
}

Sequence GameplayHandler::BackToMenu() {
  Objective_text->text = kNotReadyNotice;
  Objective_Panel->SetActive(true);
  // Real time, because this path leaves Start before the time scale is set back to 1; a scaled
  // wait could hold the notice far beyond three seconds.
  co_await WaitRealtime(kNoticeSeconds);
  Runtime::Get().LoadSceneInBackground("MenuScene");
}

void GameplayHandler::ActivePlayer() {
  GameObject& hero = SceneLookup::Required(SelectedHero());
  const Level& record = SceneLookup::Required(CurrentRecord());
  // Placed while still to be activated, so the hero appears at the start point. The record must
  // have a PlayerPos.
  PlaceAt(hero, *record.PlayerPos);
  // Has to follow the placing: Active_Gun copies the gun at the hero's current position.
  if (!openWorld_) Active_Gun();
  hero.SetActive(true);
  PlayerCamera->SetActive(true);
}

// Runs in both series, so open-world records need a PlayerCarPos as well.
void GameplayHandler::ActiveCar() {
  const Level& record = SceneLookup::Required(CurrentRecord());
  PlaceAt(*Player_car, *record.PlayerCarPos);
  Player_car->SetActive(true);
}

void GameplayHandler::Active_Gun() {
  GameObject& hero = SceneLookup::Required(SelectedHero());
  Instantiate(Gun, hero.GetTransform().Position(), Quat::Identity());
}

void GameplayHandler::ActiveLevelObject() {
  const Level& record = SceneLookup::Required(CurrentRecord());
  // A record without its own object leaves the objects of the other levels as they are, since the
  // loop below is not reached.
  if (!record.Level_Object) {
    Log::Info(kTag, "Drag Your Level Object You Want to Activate");
    return;
  }
  const std::vector<Level>& list = openWorld_ ? OpenWorld_GameLevel : Career_GameLevel;
  // Level_No 3 switches entry 2 on and the other entries off; entries without an object are passed
  // over. Two records must not share an object, because the later entry would decide its state.
  for (size_t i = 0; i < list.size(); ++i)
    if (GameObject* content = list[i].Level_Object.Get()) content->SetActive(int(i) + 1 == Level_No);
}

// openWorld_, playable_ and attacksPutAway_ are left out: they are state of the running level, set
// by the code and not through this table.
void GameplayHandler::Describe(ClassInfo<GameplayHandler>& c) {
  c.Inherit<Behaviour>()
      .Static("instance", &instance)
      .Field("hud", &GameplayHandler::hud)
      .Field("Career_GameLevel", &GameplayHandler::Career_GameLevel)
      .Field("OpenWorld_GameLevel", &GameplayHandler::OpenWorld_GameLevel)
      .Field("Player", &GameplayHandler::Player)
      .Field("Player_car", &GameplayHandler::Player_car)
      .Field("MonsterPlayer", &GameplayHandler::MonsterPlayer)
      .Field("PlayerCamera", &GameplayHandler::PlayerCamera)
      .Field("VUICanvas", &GameplayHandler::VUICanvas)
      .Field("Effect", &GameplayHandler::Effect)
      .Field("Transform1", &GameplayHandler::Transform1)
      .Field("Transform2", &GameplayHandler::Transform2)
      .Field("heroAttacks", &GameplayHandler::heroAttacks)
      .Field("HometextPanel", &GameplayHandler::HometextPanel)
      .Field("HomeText", &GameplayHandler::HomeText)
      .Field("Marker", &GameplayHandler::Marker)
      .Field("MonsterHealth", &GameplayHandler::MonsterHealth)
      .Field("Timer", &GameplayHandler::Timer)
      .Field("GameTimer", &GameplayHandler::GameTimer)
      .Field("GameScreen", &GameplayHandler::GameScreen)
      .Field("finish", &GameplayHandler::finish)
      .Field("Gun", &GameplayHandler::Gun)
      .Field("Dead", &GameplayHandler::Dead)
      .Field("isActive", &GameplayHandler::isActive)
      .Field("Level_No", &GameplayHandler::Level_No)
      .Field("Objective_text", &GameplayHandler::Objective_text)
      .Field("Objective_Panel", &GameplayHandler::Objective_Panel)
      .Op("ActivePlayer", &GameplayHandler::ActivePlayer)
      .Op("ActiveCar", &GameplayHandler::ActiveCar)
      .Op("ActiveLevelObject", &GameplayHandler::ActiveLevelObject)
      .Op("Active_Gun", &GameplayHandler::Active_Gun)
      .Op("ActiveEnemy", &GameplayHandler::ActiveEnemy)
      .Op("ActiveSafePlace", &GameplayHandler::ActiveSafePlace)
      .Op("ActiveNewMonster", &GameplayHandler::ActiveNewMonster)
      .Op("ReverseMonster", &GameplayHandler::ReverseMonster)
      .Op("PlayerParent", &GameplayHandler::PlayerParent)
      .Op("Show_Objectives", &GameplayHandler::Show_Objectives)
      .Op("End", &GameplayHandler::End)
      .Op("OnClickOtherGame1", &GameplayHandler::OnClickOtherGame1)
      .Op("OnClickOtherGame2", &GameplayHandler::OnClickOtherGame2);
}
REGISTER_CLASS(GameplayHandler);
