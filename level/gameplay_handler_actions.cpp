// The level set-up during play: enemy placement, the safe place, the monster-form switch, the
// objective sequence, the end-of-level bookkeeping and the store-page buttons.
#include "combat/enemy_ai.h"
#include "common/game_config.h"
#include "common/scene_lookup.h"
#include "common/text_anim.h"
#include "common/text_format.h"
#include "level/game_system.h"
#include "level/gameplay_handler.h"
#include "platform/kits/kit_health.h"
#include "progress/constants.h"

namespace {
constexpr std::string_view kTag = "GameplayHandler";
constexpr float kLetterDelay = 0.05f;     // seconds between typed characters
constexpr float kObjectiveHold = 5.0f;    // seconds the typed objective stays
constexpr float kHomeTextSeconds = 4.0f;  // seconds the safe-place message stays

// The burst of a form switch lies flat on the ground.
Quat BurstRotation() { return Quat::AngleAxis(90, Vec3{1, 0, 0}); }

void PlaceAt(GameObject& object, const Transform& pose) {
  object.GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
}

}  // namespace

void GameplayHandler::ActiveEnemy() {
  const Level& record = SceneLookup::Required(CareerRecord());
  if (record.Enemy.size() < record.EnemyPos.size())
    Log::Error(kTag, "level " + std::to_string(Level_No) +
                         " has more enemy points than enemies; the extra points stay empty");
  size_t count = std::min(record.Enemy.size(), record.EnemyPos.size());
  for (size_t i = 0; i < count; ++i) {
    GameObject& enemy = *record.Enemy[i];
    const Transform& point = *record.EnemyPos[i];
    PlaceAt(enemy, point);
    Instantiate(enemy, point.Position(), point.Rotation());
  }
}

void GameplayHandler::SendHunters(const Level& record) {
  if (record.HuntBeyond <= 0 || !record.PlayerPos) return;
  Vec3 start = record.PlayerPos->Position();
  for (const Ref<GameObject>& enemy : record.Enemy) {
    auto* fighter = enemy ? enemy->GetComponent<EnemyAI>() : nullptr;
    if (fighter && Distance(enemy->GetTransform().Position(), start) > record.HuntBeyond)
      fighter->EnemyKnowFlag = true;
  }
}

void GameplayHandler::ActiveSafePlace() {
  const Level& record = SceneLookup::Required(CareerRecord());
  if (!record.SafePlace || Constants::totalEnemies != Constants::enemiesKilled) return;
  PlaceAt(*Marker, *record.SafePlace);
  Marker->SetActive(true);
  HometextPanel->SetActive(true);
  HomeText->SetActive(true);
  SceneLookup::Required(HomeText->GetComponent<TextAnim>()).OnText();
  StartSequence(HideHomeText());
}

Sequence GameplayHandler::HideHomeText() {
  co_await Wait(kHomeTextSeconds);
  HometextPanel->SetActive(false);
}

void GameplayHandler::ActiveNewMonster() {
  GameObject& hero = SceneLookup::Required(SelectedHero());
  Transform& heroPose = hero.GetTransform();
  Instantiate(Effect, heroPose.Position(), BurstRotation());
  PlaceAt(*MonsterPlayer, heroPose);
  MonsterPlayer->SetActive(true);
  // Hidden, not destroyed: switching back brings this same hero back. Neither form is kept across
  // loads, so every level run starts with the scene's own hero and monster in their start states.
  hero.SetActive(false);
  Transform1->SetActive(false);
  // The hero's buttons would strike with the hidden hero, where it was left.
  attacksPutAway_.clear();
  for (const Ref<GameObject>& button : heroAttacks)
    if (button && button->ActiveSelf()) {
      button->SetActive(false);
      attacksPutAway_.push_back(button);
    }
  MonsterHealth->SetValue(SceneLookup::Required(MonsterPlayer->GetComponent<KitHealth>()).currentHealth);
  isActive = false;
}

void GameplayHandler::ReverseMonster() {
  GameObject& hero = SceneLookup::Required(SelectedHero());
  Transform& monsterPose = MonsterPlayer->GetTransform();
  Instantiate(Effect, monsterPose.Position(), BurstRotation());
  PlaceAt(hero, monsterPose);
  hero.SetActive(true);
  MonsterPlayer->SetActive(false);  // kept for the next switch in this level
  Transform1->SetActive(true);
  Transform2->SetActive(false);
  for (const Ref<GameObject>& button : attacksPutAway_)
    if (button) button->SetActive(true);
  attacksPutAway_.clear();
  isActive = true;
}

void GameplayHandler::PlayerParent() {
  GameObject& hero = SceneLookup::Required(SelectedHero());
  hero.GetTransform().SetParent(&MonsterPlayer->GetTransform());
  MonsterPlayer->SetActive(true);
  hero.SetActive(false);
}

void GameplayHandler::Show_Objectives() { StartSequence(ObjectiveSequence()); }

// A career objective is typed over a screen without controls. An open-world mission types its
// own as the screen comes back from the fade, with the thugs it wakes standing by: they too wait
// until the player has read it.
bool GameplayHandler::IntroShowing() const {
  if (!Objective_Panel || !Objective_Panel->ActiveInHierarchy()) return false;
  return IsOpenWorld() || (GameScreen && !GameScreen->Enabled());
}

Sequence GameplayHandler::ObjectiveSequence() {
  const Level& record = SceneLookup::Required(CareerRecord());
  // Split now: the sequence outlives this frame.
  std::vector<std::string> objective = Utf8Characters(record.Mission_Objective);
  GameScreen->SetEnabled(false);
  Objective_Panel->SetActive(true);
  // The text is added to what the field holds; a replay types the objective again after it.
  for (const std::string& character : objective) {
    co_await Wait(kLetterDelay);
    Objective_text->text += character;
  }
  co_await Wait(kObjectiveHold);
  Objective_Panel->SetActive(false);
  GameScreen->SetEnabled(true);
}

void GameplayHandler::End() {
  Constants::levelComplete = true;
  hud->reward = hud->levelReward + hud->reward;
  GameSystem::Instance->isLevelEnd = true;
}

void GameplayHandler::OnClickOtherGame1() { GameConfig::OpenPage(GameConfig::OtherGamePage1); }

void GameplayHandler::OnClickOtherGame2() { GameConfig::OpenPage(GameConfig::OtherGamePage2); }
