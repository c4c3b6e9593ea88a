// The guard as the level places it (the Guard template): it walks its route where the level put
// it, walks up to a hero it sees and strikes him off his kit health, takes bullets into its health
// component, and when it dies it stops, counts one kill 5 s later and goes with its route.
#include "combat/patrol_guard.h"

#include <algorithm>

#include "combat/health_controller.h"
#include "combat/simple_enemy_ai_behavior.h"
#include "platform/kits/kit_health.h"
#include "progress/constants.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A guard at the origin facing +z (its route: here, 5 m ahead, then 7 m to the right) and the
// hero at `heroPosition`; the level controller is present but dormant.
std::string GuardScene(const std::string& heroPosition) {
  return R"({"objects": [
    {"name": "Level", "components": [{"type": "GameSystem", "enabled": false}]},
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Hero", "tag": "Player", "position": )" +
         heroPosition + R"(, "components": [
      {"type": "KitHealth", "maxHealth": 100, "currentHealth": 100},
      {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]},
    {"template": "Guard", "name": "Guard"}]})";
}
}  // namespace

class Guard : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Constants::levelComplete = false;
    Constants::enemiesKilled = 0;
  }
  Vec3 At(const std::string& path) { return Find(path)->GetTransform().Position(); }
  float HeroHealth() { return Get<KitHealth>("Hero")->currentHealth; }
};

TEST_F(Guard, WalksItsRouteLaidOutInTheWorldWhileTheHeroIsOutOfSight) {
  LoadScene(GuardScene("[0, 0, -80]"));  // behind it, far past its sight
  Frames(1);
  Vec3 second = At("Route/WP2");
  EXPECT_EQ(Get<SimpleEnemyAIBehavior>("Guard")->target.Get(), Find("Hero"));
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 8; ++i) {  // a pause of up to 2.5 s at its post, then 5 m at 3 m/s
    Frames(1);
    nearest = std::min(nearest, Distance(At("Guard"), second));
  }
  EXPECT_LT(nearest, 1.6f);
  EXPECT_EQ(At("Route/WP2"), second);  // the route stays put while the guard walks
  EXPECT_FLOAT_EQ(HeroHealth(), 100);
}

TEST_F(Guard, WalksUpToAHeroInSightAndItsStrikesLowerHisKitHealth) {
  LoadScene(GuardScene("[0, 0, 6]"));
  RunFor(1.5);
  EXPECT_LT(Distance(At("Guard"), At("Hero")), 2.2f);
  RunFor(3.5);
  float health = HeroHealth();
  EXPECT_LE(health, 90);  // a blow each 1.1 s once in reach
  EXPECT_EQ(int(health) % 5, 0);
  EXPECT_GE(health, 70);

  // Out of reach, the blows stop.
  Find("Hero")->GetTransform().SetPosition({0, 0, -60});
  RunFor(0.2);
  health = HeroHealth();
  RunFor(3);
  EXPECT_FLOAT_EQ(HeroHealth(), health);
}

TEST_F(Guard, BulletsHurtItAndItsDeathStopsItAndCountsOnceAfterFiveSeconds) {
  LoadScene(GuardScene("[0, 0, 6]"));
  Frames(2);
  auto* health = Get<HealthController>("Guard");
  Get<PatrolGuard>("Guard")->DamageEnemy({}, {}, 30);
  EXPECT_FLOAT_EQ(health->power, 70);
  RunFor(1.1);  // past the hit latch
  health->HealthDeduct(100);
  ASSERT_TRUE(health->isDead);
  Frames(1);
  Vec3 fallen = At("Guard");
  float heroHealth = HeroHealth();
  RunFor(4.5);
  EXPECT_EQ(At("Guard"), fallen);             // no more steps
  EXPECT_FLOAT_EQ(HeroHealth(), heroHealth);  // nor blows
  EXPECT_EQ(Constants::enemiesKilled, 0);
  RunFor(0.7);
  EXPECT_EQ(Constants::enemiesKilled, 1);
  EXPECT_EQ(Find("Guard"), nullptr);
  EXPECT_EQ(Find("Route"), nullptr);  // nor its route
  RunFor(6);
  EXPECT_EQ(Constants::enemiesKilled, 1);
}
