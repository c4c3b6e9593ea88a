// The career levels as the gameplay scene holds them: each enemy stands on its own spawn point, can
// be reached over the navigation mesh from the hero's start, and a level's countdown leaves time to
// walk a round of all its enemies; the fought levels grow from 3 to 15 enemies.
#include <limits>

#include "combat/enemy_ai.h"
#include "platform/navigation_system.h"
#include "tests/level/gameplay_fixture.h"

namespace {
constexpr float kHeroWalkSpeed = 3.0f;  // the hero's walking pace, without running

float PathLength(NavigationSystem& nav, Vec3 from, Vec3 to) {
  NavPath path;
  if (nav.FindPath(from, to, path) != NavPathStatus::Complete) return std::numeric_limits<float>::infinity();
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) length += Distance(path.corners[i - 1], path.corners[i]);
  return length;
}
}  // namespace

class CareerLevels : public GameplayScene {};

TEST_F(CareerLevels, EveryEnemyStandsOnItsPointAndCanBeReachedInTime) {
  Load(1);
  const size_t levels = Level().Career_GameLevel.size();
  ASSERT_GE(levels, 10u);
  int lastCount = 0;
  for (int n = 1; n <= int(levels); ++n) {
    SCOPED_TRACE("career level " + std::to_string(n));
    Load(n);
    const ::Level& record = Level().Career_GameLevel[size_t(n - 1)];
    ASSERT_EQ(record.Enemy.size(), record.EnemyPos.size());
    Vec3 start = record.PlayerPos->Position();
    NavigationSystem& nav = *Rt().GetSystem<NavigationSystem>();
    ASSERT_NE(nav.Mesh(), nullptr);
    std::vector<Vec3> left;
    for (size_t i = 0; i < record.Enemy.size(); ++i) {
      Vec3 at = record.Enemy[i]->GetTransform().Position();
      EXPECT_LT(Distance(at, record.EnemyPos[i]->Position()), 0.01f) << "enemy " << i + 1 << " off its point";
      EXPECT_TRUE(record.Enemy[i]->CompareTag("Enemy"));
      EXPECT_TRUE(nav.Mesh()->IsReachable(start, at)) << "enemy " << i + 1 << " cannot be reached";
      left.push_back(at);
    }
    if (n >= 3) {
      EXPECT_GE(record.Enemy.size(), 3u);
      EXPECT_LE(record.Enemy.size(), 15u);
      EXPECT_GE(int(record.Enemy.size()), lastCount) << "difficulty never drops";
      lastCount = int(record.Enemy.size());
    }
    if (record.Timer <= 0) continue;
    // A round from the start to the nearest enemy left, and on: no shorter than the shortest round.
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
    EXPECT_GE(float(record.Timer), round / kHeroWalkSpeed) << "a round is " << round << " m";
  }
}

TEST_F(CareerLevels, TheFoughtLevelsMixFistFightersAndGunmen) {
  Load(10);
  const ::Level& record = Level().Career_GameLevel.at(9);
  int gunmen = 0, fists = 0;
  for (const Ref<GameObject>& enemy : record.Enemy) {
    ASSERT_NE(enemy->GetComponent<EnemyAI>(), nullptr);
    (enemy->GetComponent<EnemyAI>()->AttackRange > 3 ? gunmen : fists) += 1;
  }
  EXPECT_GT(gunmen, 0);
  EXPECT_GT(fists, 0);
  Frames(2);
  EXPECT_EQ(Constants::totalEnemies, 15);
}
