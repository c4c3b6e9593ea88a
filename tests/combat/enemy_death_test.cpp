// One death per enemy, whichever comes first: the fighter's bullet health, its health component,
// or its kit health (the monster's crush). Each plays the death, counts one kill 5 s later and
// removes the body; blows add up on an enemy that carries kit health.
#include "combat/enemy_ai.h"
#include "combat/health_controller.h"
#include "platform/kits/kit_health.h"
#include "platform/ui.h"
#include "progress/constants.h"
#include "progress/game_dataa.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A fighter that carries a health component (100, reward 50) and kit health (100), and a dormant
// level controller that shows the stored reward balance.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"name": "Level", "components": [{"type": "GameSystem", "enabled": false, "rewardText": "Wallet:Text"}]},
  {"name": "Wallet", "components": [{"type": "Text"}]},
  {"name": "Hero", "tag": "Player", "position": [0, 0, 60], "components": [{"type": "KitHealth"}]},
  {"name": "Enemy", "tag": "Enemy", "components": [
    {"type": "Animation", "controller": "controller:enemy"},
    {"type": "AudioSource", "playOnStart": false},
    {"type": "NavAgent", "speed": 0},
    {"type": "KitHealth", "maxHealth": 100, "currentHealth": 100},
    {"type": "HealthController", "power": 100, "reward": 50, "healthBar": "Enemy/Bar", "deathSound": "Enemy:AudioSource"},
    {"type": "EnemyAI", "animator": "Enemy:Animation", "navMeshAgent": "Enemy:NavAgent", "GunPoint": "Enemy/Bar",
     "FollowRange": 20, "AttackRange": 10}],
   "children": [{"name": "Bar"}]}]})";
}  // namespace

class EnemyDeath : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Constants::levelComplete = false;
    Constants::enemiesKilled = 0;
    LoadScene(kScene);
    Frames(2);
  }
  HealthController& Health() { return *Get<HealthController>("Enemy"); }
  EnemyAI& Ai() { return *Get<EnemyAI>("Enemy"); }
  KitHealth& Kit() { return *Get<KitHealth>("Enemy"); }
  // Five seconds on, the one kill is counted and the body is gone; nothing more is counted later.
  void ExpectOneKillAfterTheDeath() {
    RunFor(4.8);
    EXPECT_EQ(Constants::enemiesKilled, 0) << "not before the death has played";
    RunFor(0.4);
    EXPECT_EQ(Constants::enemiesKilled, 1);
    EXPECT_EQ(Find("Enemy"), nullptr);
    RunFor(6);
    EXPECT_EQ(Constants::enemiesKilled, 1);
  }
};

TEST_F(EnemyDeath, BlowsAddUpOnAnEnemyThatCarriesKitHealth) {
  Health().HealthDeduct(40);
  RunFor(1.2);
  Health().HealthDeduct(40);
  Frames(2);
  EXPECT_FLOAT_EQ(Health().power, 20) << "the mirror keeps the blows";
  EXPECT_FLOAT_EQ(Kit().currentHealth, 20);
}

TEST_F(EnemyDeath, AHealthComponentDeathPaysTheFightersRewardAndStopsItsAi) {
  int balance = GameDataa::GetRewardCoin();
  Health().HealthDeduct(150);
  EXPECT_EQ(GameDataa::GetRewardCoin(), balance + 50);
  EXPECT_EQ(Get<Text>("Wallet")->text, std::to_string(balance + 50));
  EXPECT_FALSE(Ai().Enabled());
  Ai().DamageEnemy({0, 1, 0}, {0, 0, 0}, 200);  // a bullet into the body starts no second death
  EXPECT_FALSE(Get<Animation>("Enemy")->GetBool("Death"));
  ExpectOneKillAfterTheDeath();
}

TEST_F(EnemyDeath, ABulletDeathIsTheOnlyDeath) {
  Ai().DamageEnemy({0, 1, 0}, {0, 0, 0}, 100);
  EXPECT_TRUE(Health().isDead);
  int balance = GameDataa::GetRewardCoin();
  Health().HealthDeduct(500);  // a blow on the dying body
  Kit().currentHealth = 0;     // and a crush
  Frames(2);
  EXPECT_EQ(GameDataa::GetRewardCoin(), balance);
  ExpectOneKillAfterTheDeath();
}

TEST_F(EnemyDeath, KitHealthAtZeroKillsLikeABlow) {
  Kit().currentHealth = 0;
  Frames(2);
  EXPECT_TRUE(Health().isDead);
  EXPECT_TRUE(Get<Animation>("Enemy")->GetBool("isDead"));
  EXPECT_FALSE(Ai().Enabled());
  ExpectOneKillAfterTheDeath();
}

TEST_F(EnemyDeath, TheBarShowsWhicheverHealthIsNearerTheEnd) {
  auto barX = [&] { return Find("Enemy/Bar")->GetTransform().LocalScale().x; };
  Ai().DamageEnemy({0, 1, 0}, {0, 0, 0}, 25);  // a bullet moves the bar, as a blow does
  EXPECT_FLOAT_EQ(barX(), 0.75f);
  Health().HealthDeduct(10);  // a lighter blow after it leaves the bullets' share showing
  EXPECT_FLOAT_EQ(barX(), 0.75f);
  RunFor(1.1);
  Health().HealthDeduct(40);  // blows that go further take over
  EXPECT_FLOAT_EQ(barX(), 0.5f);
}
