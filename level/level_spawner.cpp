/*
 * Fills a gameplay scene once, at creation, from the record found for the current career level
 * number. OnCreate clears the shared level flags and hides the finish, then Spawning places hero,
 * enemies and finish and passes on the texts. Without a record, Spawning stops before it touches
 * the scene.
 */
#include "level/level_spawner.h"

#include "combat/health_controller.h"
#include "common/scene_lookup.h"
#include "level/game_system.h"
#include "level/instructions.h"
#include "platform/base/settings.h"
#include "progress/constants.h"
#include "progress/level_details.h"
#include "progress/level_selection_state.h"
#include "progress/progress_keys.h"

namespace {
constexpr std::string_view kTag = "LevelSpawner";
}

void LevelSpawner::OnCreate() {
  hud = SceneLookup::FindBeside<GameSystem>(*this);
  Constants::levelComplete = false;
  Constants::isEscapeLevel = false;
  finish->SetActive(false);
  Spawning();
}

void LevelSpawner::Spawning() {
  int levelNo = LevelSystemStatics::Career_Level_No;
  levelDef = LevelDetails::Find(levelNo);
  Log::Info(kTag, "Level No is " + std::to_string(levelNo));
  if (!levelDef) {
    Log::Error(kTag, "no level record " + LevelDetails::ResourceName(levelNo) + "; nothing is spawned");
    return;
  }
  const LevelDetails& record = *levelDef;

  // A negative stored index turns into a huge size_t, so it fails the same range test as one past
  // the list and is passed on as null.
  size_t index = size_t(Settings::GetInt(ProgressKeys::SelectedPlayer));
  GameObject& hero = SceneLookup::Required(index < Player.size() ? Player[index].Get() : nullptr);
  hero.SetActive(true);
  hero.GetTransform().SetPositionAndRotation(record.player->Position(), record.player->Rotation());

  // The count comes from the record, not from how many enemies are created below.
  Constants::totalEnemies = record.EnemyCount();
  // The other opponent kinds are counted only; the scene or the resource brings them.
  for (const Ref<EnemyData>& point : record.enemies) {
    const Transform& pose = point->GetTransform();
    GameObject* enemy = Instantiate(Enemy, pose.Position(), pose.Rotation());
    if (!enemy) continue;  // the runtime has said why
    SceneLookup::Required(enemy->GetComponent<HealthController>()).power = point->health;
  }
  if (const Transform* at = record.finish.Get()) {
    // Moved while still hidden, so it never shows at its old place.
    finish->GetTransform().SetPositionAndRotation(at->Position(), at->Rotation());
    finish->SetActive(true);
  }
  // instructions copies this list 0.5 s after its Start.
  ins->mainString = record.mainString;
}

void LevelSpawner::Describe(ClassInfo<LevelSpawner>& c) {
  c.Inherit<Behaviour>()
      .Field("Player", &LevelSpawner::Player)
      .Field("Enemy", &LevelSpawner::Enemy)
      .Field("hud", &LevelSpawner::hud)
      .Field("finish", &LevelSpawner::finish)
      .Field("ins", &LevelSpawner::ins)
      .Op("Spawning", &LevelSpawner::Spawning);
}
REGISTER_CLASS(LevelSpawner);
