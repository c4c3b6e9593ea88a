// The ten career levels as the gameplay scene holds them: each enemy stands on its own spawn point
// and can be reached over the navigation mesh from the hero's start, shows on the minimap there or
// comes for the hero, a level's countdown leaves time to walk a round of all its enemies, difficulty
// grows from 3 to 15 enemies, and each level's LevelDetails resource marks the same start and the
// same spawn points with the right kinds.
#include <limits>

#include "combat/enemy_ai.h"
#include "combat/simple_enemy_ai_behavior.h"
#include "platform/kits/minimap.h"
#include "platform/navigation_system.h"
#include "progress/level_details.h"
#include "tests/level/gameplay_fixture.h"

namespace {
constexpr int kCareerLevels = 10;
constexpr float kHeroWalkSpeed = 3.0f;  // the hero's walking pace, without running
constexpr float kSamePlace = 0.01f;

float PathLength(NavigationSystem& nav, Vec3 from, Vec3 to) {
  NavPath path;
  if (nav.FindPath(from, to, path) != NavPathStatus::Complete) return std::numeric_limits<float>::infinity();
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) length += Distance(path.corners[i - 1], path.corners[i]);
  return length;
}

// A round from the start to the nearest enemy left, and on: never shorter than the shortest round.
float RoundLength(NavigationSystem& nav, Vec3 start, std::vector<Vec3> left) {
  float round = 0;
  Vec3 at = start;
  while (!left.empty()) {
    size_t best = 0;
    float bestLength = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < left.size(); ++i)
      if (float length = PathLength(nav, at, left[i]); length < bestLength) bestLength = length, best = i;
    round += bestLength;
    at = left[best];
    left.erase(left.begin() + long(best));
  }
  return round;
}

// Whether a fighter placed at `at` sets off for the hero at the level's start.
bool Hunts(const ::Level& record, const GameObject& enemy, Vec3 at) {
  return enemy.GetComponent<EnemyAI>() && record.HuntBeyond > 0 &&
         Distance(at, record.PlayerPos->Position()) > record.HuntBeyond;
}

bool IsGunman(const GameObject& enemy) {
  const auto* fighter = enemy.GetComponent<EnemyAI>();
  return fighter && fighter->AttackRange > 3;
}

// How many of the records stand at `at`.
template <class Record>
int MarkedAt(const std::vector<Ref<Record>>& records, Vec3 at) {
  int count = 0;
  for (const Ref<Record>& record : records)
    count += Distance(record->GetTransform().Position(), at) < kSamePlace;
  return count;
}
}  // namespace

class CareerLevels : public GameplayScene {};

TEST_F(CareerLevels, EachLevelIsPlayableInTimeAndItsRecordMarksTheSameSpawnPoints) {
  Load(1);
  ASSERT_EQ(Level().Career_GameLevel.size(), size_t(kCareerLevels));
  int lastCount = 0;
  const Minimap* map = Get<Minimap>("GameScreen/GameplayUI/Minimap");
  ASSERT_NE(map, nullptr);
  const float mapRange = map->range;
  for (int n = 1; n <= kCareerLevels; ++n) {
    SCOPED_TRACE("career level " + std::to_string(n));
    Load(n);
    const ::Level& record = Level().Career_GameLevel[size_t(n - 1)];
    ASSERT_EQ(record.Enemy.size(), record.EnemyPos.size());
    EXPECT_GE(record.Enemy.size(), 3u);
    EXPECT_LE(record.Enemy.size(), 15u);
    EXPECT_GE(int(record.Enemy.size()), lastCount) << "difficulty never drops";
    lastCount = int(record.Enemy.size());

    LevelDetails* details = LevelDetails::Find(n);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->enemies.empty()) << "the scene brings the enemies; a spawner must not add more";
    EXPECT_EQ(details->EnemyCount(), int(record.Enemy.size()));
    Vec3 start = record.PlayerPos->Position();
    EXPECT_LT(Distance(details->player->Position(), start), kSamePlace);

    NavigationSystem& nav = *Rt().GetSystem<NavigationSystem>();
    ASSERT_NE(nav.Mesh(), nullptr);
    std::vector<Vec3> enemies;
    for (size_t i = 0; i < record.Enemy.size(); ++i) {
      SCOPED_TRACE("enemy " + std::to_string(i + 1));
      const GameObject& enemy = *record.Enemy[i];
      Vec3 at = enemy.GetTransform().Position();
      EXPECT_LT(Distance(at, record.EnemyPos[i]->Position()), kSamePlace) << "off its point";
      EXPECT_TRUE(enemy.CompareTag("Enemy"));
      // A fighter (fists or a gun) or a patrol guard.
      ASSERT_TRUE(enemy.GetComponent<EnemyAI>() || enemy.GetComponent<SimpleEnemyAIBehavior>())
          << "every career enemy fights back";
      EXPECT_TRUE(nav.Mesh()->IsReachable(start, at)) << "cannot be reached";
      // A player finds an enemy on the map, or it finds him: none waits unseen across the city.
      EXPECT_TRUE(Distance(at, start) <= mapRange || Hunts(record, enemy, at))
          << "stands " << Distance(at, start) << " m away, off the minimap, and waits there";
      bool gunman = IsGunman(enemy);
      EXPECT_EQ(MarkedAt(details->gangsters, at), gunman ? 1 : 0) << "a gunman is a gangster record";
      EXPECT_EQ(MarkedAt(details->fighter, at), gunman ? 0 : 1) << "a fist fighter is a fighter record";
      enemies.push_back(at);
    }
    if (record.Timer <= 0) continue;
    float round = RoundLength(nav, start, enemies);
    EXPECT_GE(float(record.Timer), round / kHeroWalkSpeed) << "a round is " << round << " m";
  }
}

TEST_F(CareerLevels, FightersBeyondTheHuntDistanceKnowTheHeroFromTheStart) {
  Load(kCareerLevels);
  Frames(1);
  const ::Level& record = Level().Career_GameLevel.back();
  int hunters = 0, waiting = 0;
  for (const Ref<GameObject>& enemy : record.Enemy) {
    const auto* fighter = enemy->GetComponent<EnemyAI>();
    if (!fighter) continue;
    bool hunts = Hunts(record, *enemy, enemy->GetTransform().Position());
    EXPECT_EQ(fighter->EnemyKnowFlag, hunts) << enemy->Name();
    (hunts ? hunters : waiting) += 1;
  }
  EXPECT_GT(hunters, 0);
  EXPECT_GT(waiting, 0) << "the fighters near the start wait to be found";
}

TEST_F(CareerLevels, TheLastLevelMixesFistFightersAndGunmen) {
  Load(kCareerLevels);
  const ::Level& record = Level().Career_GameLevel.back();
  int gunmen = 0, fists = 0;
  for (const Ref<GameObject>& enemy : record.Enemy) (IsGunman(*enemy) ? gunmen : fists) += 1;
  EXPECT_GT(gunmen, 0);
  EXPECT_GT(fists, 0);
  Frames(2);
  EXPECT_EQ(Constants::totalEnemies, 15);
}
