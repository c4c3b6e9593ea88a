// The one damage entry point: the hit latch, the floor at 0, the death steps, the enemy bars, the
// kit health mirror, and the hero's death failing the level.
#include "combat/health_controller.h"

#include "level/game_system.h"
#include "platform/kits/kit_health.h"
#include "platform/ui.h"
#include "progress/constants.h"
#include "tests/level/gameplay_fixture.h"

namespace {
// An enemy with 200 health and a reward of 50 beside a dormant level controller; its bar is a plain
// object scaled along x, or an image when `imageBar`.
std::string EnemyScene(bool imageBar = false) {
  std::string bar = imageBar ? "Canvas/Bar" : "Enemy/Bar";
  return R"({"objects": [
    {"name": "Level", "components": [{"type": "GameSystem", "enabled": false}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "Image"}]}]},
    {"name": "Enemy", "tag": "Enemy", "components": [
      {"type": "Animation", "controller": "controller:hero"},
      {"type": "AudioSource", "clip": "sound:death", "playOnStart": false},
      {"type": "HealthController", "power": 200, "reward": 50, "healthBar": ")" +
         bar + R"(",
       "deathSound": "Enemy:AudioSource"}],
     "children": [{"name": "Bar", "scale": [1, 1.0098, 1.0098]}]}]})";
}
}  // namespace

class EnemyHealth : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Constants::levelComplete = false;
  }
  HealthController& Health() { return *Get<HealthController>("Enemy"); }
  Animation& Anim() { return *Get<Animation>("Enemy"); }
  int LevelReward() { return Get<GameSystem>("Level")->reward; }
};

TEST_F(EnemyHealth, HitLatchDropsDamageForOneSecond) {
  LoadScene(EnemyScene());
  Frames(1);
  Health().HealthDeduct(30);
  EXPECT_FLOAT_EQ(Health().power, 170);
  EXPECT_TRUE(Anim().GetBool("isGettingHit"));
  RunFor(0.5);
  Health().HealthDeduct(30);
  EXPECT_FLOAT_EQ(Health().power, 170) << "dropped while recovering";
  RunFor(0.52);
  EXPECT_TRUE(Health().isHit);
  EXPECT_FALSE(Anim().GetBool("isGettingHit"));
  Health().HealthDeduct(30);
  EXPECT_FLOAT_EQ(Health().power, 140);
}

TEST_F(EnemyHealth, DeductionPastZeroRunsTheDeathStepsOnce) {
  LoadScene(EnemyScene());
  Frames(1);
  Health().HealthDeduct(500);
  EXPECT_EQ(Health().power, 0.0f);
  EXPECT_TRUE(Health().isDead);
  EXPECT_TRUE(Anim().GetBool("isDead"));
  EXPECT_EQ(Get<AudioSource>("Enemy")->PlayCount(), 1);
  EXPECT_EQ(LevelReward(), 50);
  EXPECT_FALSE(Find("Enemy/Bar")->ActiveSelf());

  // Dead: a later accepted blow still marks the hit, but pays and sounds nothing more.
  RunFor(1.1);
  EXPECT_FALSE(Anim().GetBool("isGettingHit"));
  Health().HealthDeduct(10);
  EXPECT_EQ(Health().power, 0.0f);
  EXPECT_TRUE(Anim().GetBool("isGettingHit"));
  EXPECT_EQ(Get<AudioSource>("Enemy")->PlayCount(), 1);
  EXPECT_EQ(LevelReward(), 50);
}

TEST_F(EnemyHealth, BarShowsTheFractionLeft) {
  LoadScene(EnemyScene());
  Frames(1);
  Health().HealthDeduct(150);
  Vec3 scale = Find("Enemy/Bar")->GetTransform().LocalScale();
  EXPECT_FLOAT_EQ(scale.x, 0.25f);
  EXPECT_FLOAT_EQ(scale.y, 1.0098f);
  EXPECT_FLOAT_EQ(scale.z, 1.0098f);

  Restart();
  Constants::levelComplete = false;
  LoadScene(EnemyScene(/*imageBar=*/true));
  Frames(1);
  Health().HealthDeduct(150);
  EXPECT_FLOAT_EQ(Get<Image>("Canvas/Bar")->FillAmount(), 0.25f);
  EXPECT_EQ(Find("Canvas/Bar")->GetTransform().LocalScale(), Vec3::One());
}

// A bar with a backing: the fill shrinks, the backing stays whole, and on death both go; a kit-side
// change (the monster's crush) moves the fill too.
TEST_F(EnemyHealth, FramedBarShrinksItsFillAndHidesWhole) {
  std::string scene = EnemyScene();
  scene.replace(scene.find(R"("healthBar": "Enemy/Bar")"), 24,
                R"("healthBar": "Enemy/Bar", "healthBarFill": "Enemy/Bar/Fill")");
  scene.replace(scene.find(R"({"name": "Bar", "scale": [1, 1.0098, 1.0098]})"), 45,
                R"({"name": "Bar", "children": [{"name": "Backing"}, {"name": "Fill"}]})");
  LoadScene(scene);
  Frames(1);
  Health().HealthDeduct(50);
  EXPECT_FLOAT_EQ(Find("Enemy/Bar/Fill")->GetTransform().LocalScale().x, 0.75f);
  EXPECT_EQ(Find("Enemy/Bar")->GetTransform().LocalScale(), Vec3::One());
  EXPECT_EQ(Find("Enemy/Bar/Backing")->GetTransform().LocalScale(), Vec3::One());

  KitHealth* kit = Find("Enemy")->AddComponent<KitHealth>();
  kit->currentHealth = 20;
  Frames(1);
  EXPECT_FLOAT_EQ(Find("Enemy/Bar/Fill")->GetTransform().LocalScale().x, 0.1f);
  kit->currentHealth = 0;
  Frames(1);
  EXPECT_TRUE(Health().isDead);
  EXPECT_FALSE(Find("Enemy/Bar")->ActiveSelf());
}

TEST_F(EnemyHealth, KitHealthReplacesPowerEveryFrame) {
  LoadScene(EnemyScene());
  Frames(1);  // the controller has looked for a kit health and found none
  KitHealth* kit = Find("Enemy")->AddComponent<KitHealth>();
  kit->currentHealth = 80;
  Frames(1);
  EXPECT_FLOAT_EQ(Health().power, 80);
  Health().HealthDeduct(30);
  EXPECT_FLOAT_EQ(Health().power, 50);
  Frames(1);
  EXPECT_FLOAT_EQ(Health().power, 50) << "an enemy's blow lowers its kit health too, so it stays";
  EXPECT_FLOAT_EQ(kit->currentHealth, 50);
  kit->currentHealth = 35;  // a change made on the kit's side
  Frames(1);
  EXPECT_FLOAT_EQ(Health().power, 35);
  Rt().Destroy(kit);  // a removed kit health is no longer mirrored
  kit->currentHealth = 10;
  Frames(2);
  EXPECT_FLOAT_EQ(Health().power, 35);
}

class HeroDeath : public GameplayScene {
 protected:
  HealthController& HeroHealth() { return *Get<HealthController>("Hero0"); }
};

TEST_F(HeroDeath, FailsTheLevelThreeSecondsLater) {
  Load(1);
  Frames(1);
  HeroHealth().HealthDeduct(500);
  EXPECT_TRUE(Constants::levelComplete);
  EXPECT_TRUE(Hud().isLevelEnd);
  EXPECT_FALSE(Shown("GameScreen/GameplayUI"));
  EXPECT_FALSE(Shown("TouchControls/Controls"));
  EXPECT_FLOAT_EQ(Hud().PlayerHealthBar->FillAmount(), 0.0f);
  RunFor(2.9);
  EXPECT_FALSE(Shown("Panels/LevelFailedScreen"));
  RunFor(0.2);
  EXPECT_TRUE(Shown("Panels/LevelFailedScreen"));
  EXPECT_EQ(Find("Hero0"), nullptr);
}

TEST_F(HeroDeath, AfterTheLevelEndedOnlyPaysAndHidesTheBar) {
  Load(1);
  Frames(1);
  HeroHealth().reward = 7;
  Level().End();
  int before = Hud().reward;
  HeroHealth().HealthDeduct(500);
  EXPECT_EQ(Hud().reward, before + 7);
  EXPECT_FALSE(Find("GameScreen/GameplayUI/HealthBar")->ActiveSelf());
  RunFor(4);
  EXPECT_FALSE(Shown("Panels/LevelFailedScreen"));
  EXPECT_TRUE(Shown("GameScreen/GameplayUI"));
}

TEST_F(HeroDeath, KitHealthReachingZeroFailsTheLevelAtOnce) {
  Load(1);
  Frames(1);
  Get<KitHealth>("Hero0")->TakeDamage(1000);
  EXPECT_TRUE(Shown("Panels/LevelFailedScreen"));
  Frames(1);
  EXPECT_EQ(Find("Hero0"), nullptr);
}

TEST_F(HeroDeath, LowHealthBeatsTheHeart) {
  Load(1);
  Frames(1);
  struct Case {
    float health;
    bool beating;
  };
  for (Case c : {Case{29, true}, Case{30, false}, Case{0, false}, Case{12, true}, Case{100, false}}) {
    Hud().UpdateHealthBar(c.health);
    EXPECT_EQ(Hud().heartBeatSound->IsPlaying(), c.beating) << c.health;
    EXPECT_FLOAT_EQ(Hud().PlayerHealthBar->FillAmount(), c.health / 170) << c.health;
  }
}

TEST_F(HeroDeath, TheHealthBarFollowsTheKitsOwnHealthWithTheHitSound) {
  Load(1);
  Frames(2);
  int hits = Hud().hitSound->PlayCount();
  Get<KitHealth>("Hero0")->TakeDamage(34);  // a hit that bypasses the health component
  Frames(1);
  EXPECT_FLOAT_EQ(Hud().PlayerHealthBar->FillAmount(), 136.0f / 170);
  EXPECT_EQ(Hud().hitSound->PlayCount(), hits + 1);
  Frames(5);  // unchanged health: no more updates
  EXPECT_EQ(Hud().hitSound->PlayCount(), hits + 1);
}
