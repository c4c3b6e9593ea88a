// Fists and feet: a strike's hit volume hurts only inside its animation window and once per blow;
// an enemy beaten down counts one kill 5 s later, once, and its body goes.
#include "combat/health_controller.h"
#include "level/game_system.h"
#include "platform/input.h"
#include "platform/kits/melee_strikes.h"
#include "progress/constants.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A hero whose right fist volume is opened by its punch clip's events, 0.6 m in front of an enemy
// with 100 health; the level controller is present but dormant.
constexpr const char* kScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "GameSystem", "enabled": false}]},
  {"name": "Hero", "tag": "Player", "components": [
    {"type": "Animation", "controller": "controller:hero"},
    {"type": "MeleeStrikes", "volumes": [{"name": "FistR", "volume": "Hero/FistR:BoxCollider"}]}],
   "children": [
    {"name": "FistR", "position": [0, 1.3, 0.7], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.4, 0.4, 0.7]},
      {"type": "WeaponDamage", "OtherTag": "Enemy", "damage": 20, "wrecksCars": false}]}]},
  {"name": "Enemy", "tag": "Enemy", "position": [0, 0, 1.0], "components": [
    {"type": "Animation", "controller": "controller:enemy"},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "AudioSource", "clip": "sound:death", "playOnStart": false},
    {"type": "HealthController", "power": 100, "reward": 50, "healthBar": "Enemy/Bar",
     "deathSound": "Enemy:AudioSource"}],
   "children": [{"name": "Bar"}]}]})";
}  // namespace

class MeleeAndKills : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Constants::levelComplete = false;
    Constants::enemiesKilled = 0;
  }
  float EnemyPower() { return Get<HealthController>("Enemy")->power; }
};

TEST_F(MeleeAndKills, AStrikeHurtsOnlyInsideItsWindowAndOncePerBlow) {
  LoadScene(kScene);
  Frames(2);
  auto* strikes = Get<MeleeStrikes>("Hero");
  EXPECT_FALSE(strikes->IsOpen("FistR"));  // closed at rest although the enemy stands in reach
  Frames(30);
  EXPECT_FLOAT_EQ(EnemyPower(), 100);

  Get<Animation>("Hero")->SetTrigger("punchR");
  bool sawOpen = false;
  for (int i = 0; i < 40; ++i) {  // the whole 0.6 s punch and its way back
    Frames(1);
    sawOpen = sawOpen || strikes->IsOpen("FistR");
  }
  EXPECT_TRUE(sawOpen);
  EXPECT_FALSE(strikes->IsOpen("FistR"));
  EXPECT_FLOAT_EQ(EnemyPower(), 80);  // one blow, however long the volume overlapped

  RunFor(1.0);  // past the hit latch, volume closed: nothing more
  EXPECT_FLOAT_EQ(EnemyPower(), 80);
  Get<Animation>("Hero")->SetTrigger("punchR");
  RunFor(0.7);
  EXPECT_FLOAT_EQ(EnemyPower(), 60);  // the next blow lands afresh
}

TEST_F(MeleeAndKills, AnInterruptedStrikeLeavesNoVolumeOpen) {
  LoadScene(kScene);
  Frames(2);
  Get<Animation>("Hero")->SetTrigger("punchR");
  auto* strikes = Get<MeleeStrikes>("Hero");
  for (int i = 0; i < 30 && !strikes->IsOpen("FistR"); ++i) Frames(1);
  ASSERT_TRUE(strikes->IsOpen("FistR"));
  Get<Animation>("Hero")->SetBool("isGettingHit", true);  // knocked out of the punch mid-window
  Frames(3);
  EXPECT_FALSE(strikes->IsOpen("FistR"));
}

TEST_F(MeleeAndKills, AimAssistTurnsTowardTheNearestEnemyCloseInFront) {
  LoadScene(kScene);
  Frames(1);
  Transform& hero = Find("Hero")->GetTransform();
  struct Case {
    Vec3 enemy;
    bool dying;  // its "Death" bool set (a bullet death playing out)
    bool turns;
  };
  // In reach and in front, beyond reach, behind, and in front but going down to a bullet.
  for (Case c : {Case{{1.2f, 0, 1.2f}, false, true}, Case{{0, 0, 3.0f}, false, false},
                 Case{{0, 0, -1.5f}, false, false}, Case{{1.2f, 0, 1.2f}, true, false}}) {
    hero.SetRotation(Quat::Identity());
    Find("Enemy")->GetTransform().SetPosition(c.enemy);
    Get<Animation>("Enemy")->SetBool("Death", c.dying);
    EXPECT_EQ(Get<MeleeStrikes>("Hero")->AimAssist(), c.turns);
    float yaw = hero.EulerAngles().y;
    EXPECT_NEAR(yaw, c.turns ? 45.0f : 0.0f, 0.5f) << c.enemy.x << " " << c.enemy.z;
  }
}

TEST_F(MeleeAndKills, AFistDeathCountsOneKillFiveSecondsLaterAndOnceOnly) {
  LoadScene(kScene);
  Frames(1);
  auto* health = Get<HealthController>("Enemy");
  health->HealthDeduct(100);
  ASSERT_TRUE(health->isDead);
  EXPECT_TRUE(Get<Animation>("Enemy")->GetBool("isDead"));  // the death plays
  RunFor(4.9);
  EXPECT_EQ(Constants::enemiesKilled, 0);
  ASSERT_NE(Find("Enemy"), nullptr);
  RunFor(0.2);
  EXPECT_EQ(Constants::enemiesKilled, 1);
  Frames(1);
  EXPECT_EQ(Find("Enemy"), nullptr);  // the body is gone
  RunFor(6);
  EXPECT_EQ(Constants::enemiesKilled, 1);
}

TEST_F(MeleeAndKills, AKillAlreadyCountedByAnotherDeathIsNotCountedAgain) {
  LoadScene(kScene);
  Frames(1);
  auto* health = Get<HealthController>("Enemy");
  EXPECT_TRUE(health->CountKill());  // another kind of death got there first
  health->HealthDeduct(100);
  RunFor(5.5);
  EXPECT_EQ(Constants::enemiesKilled, 1);
}
