// A car run into enemies: below the knock speed it only shoves them aside; at or above it they are
// knocked down, flung along its path and hurt in proportion to its speed, and a kill at speed counts
// once. The hero is never hurt by the car.
#include "combat/car_knockdown.h"

#include <sstream>

#include "combat/enemy_ai.h"
#include "combat/health_controller.h"
#include "combat/patrol_guard.h"
#include "combat/simple_enemy_ai_behavior.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/kit_health.h"
#include "progress/constants.h"
#include "tests/support/runtime_fixture.h"

namespace {
constexpr float kLaneZ = 0;
constexpr float kTargetX = 10;  // the struck body stands here, in the lane of a car heading +x from 0

// A level ground, a dormant level controller, a hero far off, a car heading +x from the origin, the
// knockdown reading that car, and `target` (a JSON object) in the car's lane.
std::string CarLaneScene(const std::string& target) {
  return R"({"objects": [
    {"name": "Level", "components": [{"type": "GameSystem", "enabled": false, "rewardText": "Wallet:Text"}]},
    {"name": "Wallet", "components": [{"type": "Text"}]},
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [300, 1, 300]}]},
    {"name": "FarHero", "tag": "Player", "position": [0, 0, 90], "components": [
      {"type": "KitHealth", "maxHealth": 100, "currentHealth": 100}]},
    {"name": "Car", "tag": "Car", "position": [0, 0.4, 0], "rotation": [0, 90, 0], "components": [
      {"type": "Rigidbody", "mass": 1200, "drag": 0, "angularDrag": 0.1},
      {"type": "BoxCollider", "size": [1.8, 1.0, 4.2], "center": [0, 0.75, 0]},
      {"type": "CarController", "wheels": [
        {"position": [-0.8, 0.35, 1.4], "steers": true}, {"position": [0.8, 0.35, 1.4], "steers": true},
        {"position": [-0.8, 0.35, -1.4], "driven": true}, {"position": [0.8, 0.35, -1.4], "driven": true}]}]},
    {"name": "Hits", "components": [
      {"type": "CarKnockdown", "car": "Car:CarController", "thud": "Hits:AudioSource", "burst": "template:effects/HitBurst"},
      {"type": "AudioSource", "playOnStart": false, "clip": "sound:thud"}]},
    )" + target +
         "]}";
}

std::string EnemyAt(const std::string& kind, float x) {
  std::ostringstream o;
  o << R"({"template": ")" << kind << R"(", "name": "Target", "position": [)" << x << ", 0, " << kLaneZ
    << "]}";
  return o.str();
}

std::string HeroAt(float x) {
  std::ostringstream o;
  o << R"({"name": "Target", "tag": "Player", "position": [)" << x << ", 0, " << kLaneZ
    << R"(], "components": [
      {"type": "Animation", "controller": "controller:hero"},
      {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
      {"type": "KitHealth", "maxHealth": 100, "currentHealth": 100},
      {"type": "HealthController", "power": 100, "isPlayer": true}]})";
  return o.str();
}
}  // namespace

class CarKnockdownTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Constants::levelComplete = false;
    Constants::enemiesKilled = 0;
  }
  void Load(const std::string& target) {
    LoadScene(CarLaneScene(target));
    // A guard waits at its post instead of walking its round out of the lane.
    if (auto* guard = Get<SimpleEnemyAIBehavior>("Target")) guard->pauseMin = guard->pauseMax = 30;
    RunFor(0.5);  // the car settles on its wheels
  }
  // Runs the car along +x at `speed` m/s until it is past the target.
  void DriveAt(float speed) {
    for (int i = 0; i < 60 * 8 && Find("Car")->GetTransform().Position().x < kTargetX + 4; ++i) {
      Get<Rigidbody>("Car")->SetVelocity({speed, 0, 0});
      Frames(1);
    }
  }
  float Power() { return Get<HealthController>("Target")->power; }
  Vec3 TargetAt() { return Find("Target")->GetTransform().Position(); }
  int ThudsPlayed() { return Get<AudioSource>("Hits")->PlayCount(); }
};

TEST_F(CarKnockdownTest, SlowCarsShoveAsideAndFastOnesKnockDownHarderTheFasterTheyGo) {
  struct Case {
    const char* kind;
    float speed;  // m/s
    bool knocks;
  };
  float lastDamage = 0;
  for (Case c :
       {Case{"Thug", 2, false}, Case{"Thug", 4, false}, Case{"Guard", 4, false}, Case{"Thug", 6, true},
        Case{"Thug", 9, true}, Case{"Thug", 13, true}, Case{"Guard", 9, true}}) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.speed << " m/s");
    Load(EnemyAt(c.kind, kTargetX));
    DriveAt(c.speed);
    EXPECT_GT(std::fabs(TargetAt().z - kLaneZ), 1.2f) << "out of the car's path";
    if (!c.knocks) {
      EXPECT_FLOAT_EQ(Power(), 100) << "a shove does no harm";
      EXPECT_NEAR(TargetAt().x, kTargetX, 0.3f) << "shoved sideways only";
      EXPECT_EQ(ThudsPlayed(), 0);
      continue;
    }
    float damage = 100 - Power();
    float expected = Get<CarKnockdown>("Hits")->damagePerSpeed * c.speed;
    EXPECT_NEAR(damage, expected, expected * 0.03f) << "in proportion to the speed at the hit";
    if (std::string(c.kind) == "Thug") {
      EXPECT_GT(damage, lastDamage) << "a faster car hurts more";
      lastDamage = damage;
    }
    EXPECT_GT(TargetAt().x, kTargetX + 1) << "flung along the car's path";
    EXPECT_EQ(ThudsPlayed(), 1);
    bool down = Find("Target")->GetComponent<EnemyAI>() ? Get<EnemyAI>("Target")->KnockedDown()
                                                        : Get<PatrolGuard>("Target")->KnockedDown();
    EXPECT_TRUE(down);
    EXPECT_TRUE(Get<Animation>("Target")->GetBool("knockedDown"));
    RunFor(2);
    EXPECT_FALSE(Get<Animation>("Target")->GetBool("knockedDown")) << "up again";
    EXPECT_FALSE(Get<HealthController>("Target")->isDead);
    if (auto* agent = Get<NavAgent>("Target")) {
      EXPECT_FALSE(agent->IsStopped()) << "walks on";
    }
  }
}

TEST_F(CarKnockdownTest, AKillAtSpeedCountsOnceAfterTheDeath) {
  Load(EnemyAt("Thug", kTargetX));
  Get<KitHealth>("Target")->currentHealth = 40;
  Frames(1);
  ASSERT_FLOAT_EQ(Power(), 40);
  DriveAt(12);
  HealthController* health = Get<HealthController>("Target");
  ASSERT_NE(health, nullptr);
  EXPECT_TRUE(health->isDead);
  EXPECT_FALSE(Get<EnemyAI>("Target")->KnockedDown()) << "the death plays, not the knockdown";
  EXPECT_TRUE(Get<Animation>("Target")->GetBool("isDead"));
  // Once the knockdown is over, back into the body laid in the lane: a dead enemy is only shoved.
  RunFor(2);
  float carX = Find("Car")->GetTransform().Position().x;
  Find("Target")->GetTransform().SetPosition({carX - 7, 0, kLaneZ});
  for (int i = 0; i < 60 * 1.5; ++i) {
    Get<Rigidbody>("Car")->SetVelocity({-8, 0, 0});
    Frames(1);
  }
  EXPECT_GT(std::fabs(TargetAt().z - kLaneZ), 1.2f) << "shoved out of the path";
  EXPECT_EQ(ThudsPlayed(), 1);
  EXPECT_EQ(Constants::enemiesKilled, 0) << "not before the death has played";
  RunFor(2);
  EXPECT_EQ(Constants::enemiesKilled, 1);
  EXPECT_EQ(Find("Target"), nullptr);
  RunFor(3);
  EXPECT_EQ(Constants::enemiesKilled, 1);
}

TEST_F(CarKnockdownTest, TheHeroIsShovedButNeverHurt) {
  Load(HeroAt(kTargetX));
  DriveAt(12);
  EXPECT_GT(std::fabs(TargetAt().z - kLaneZ), 1.2f);
  EXPECT_FLOAT_EQ(Power(), 100);
  EXPECT_FLOAT_EQ(Get<KitHealth>("Target")->currentHealth, 100);
  EXPECT_EQ(ThudsPlayed(), 0);
}

TEST_F(CarKnockdownTest, AnEnemyShotDeadWhereItLiesStaysDown) {
  for (const char* kind : {"Thug", "Guard"}) {
    SCOPED_TRACE(kind);
    Load(EnemyAt(kind, kTargetX));
    for (int i = 0; i < 60 * 4 && Power() >= 100; ++i) {
      Get<Rigidbody>("Car")->SetVelocity({8, 0, 0});
      Frames(1);
    }
    ASSERT_LT(Power(), 100);
    RunFor(1.05);  // past the blow's hit latch, still lying
    ASSERT_TRUE(Find("Target")->GetComponent<EnemyAI>() ? Get<EnemyAI>("Target")->KnockedDown()
                                                        : Get<PatrolGuard>("Target")->KnockedDown());
    GameObject& target = *Find("Target");
    for (const auto& component : target.Components())
      if (auto* receiver = dynamic_cast<ShotReceiver*>(component.get())) receiver->DamageEnemy({}, {}, 200);
    RunFor(1.5);  // past the time it would have got up
    if (auto* agent = Get<NavAgent>("Target")) {
      EXPECT_TRUE(agent->IsStopped()) << "the dead do not walk on";
    } else {
      EXPECT_FALSE(Get<SimpleEnemyAIBehavior>("Target")->on);
      EXPECT_EQ(Find("Route"), nullptr) << "the dead guard's route goes with it";
    }
  }
}
