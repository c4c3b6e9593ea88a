// The fighter enemy: which row it picks at the boundary distances on foot and in a car, the one
// shout of a run, the pursuit after one bullet, one hurt sound for two quick bullets, a death
// counted once, and its shot at the hero's kit health.
#include "combat/enemy_ai.h"

#include <cmath>

#include "combat/health_controller.h"
#include "combat/play_buttons_hander.h"
#include "platform/kits/kit_health.h"
#include "progress/constants.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A fighter at the origin facing +z on open ground (patrol line 40 m away on both sides), the hero
// `heroZ` ahead, the car `carZ` ahead, and the play buttons. `extra` is appended to the objects.
std::string FightScene(float heroZ, float carZ = 80, const std::string& extra = "") {
  return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Buttons", "components": [{"type": "PlayButtonsHander", "BloodPanal": "Buttons/Blood",
      "fire": "sound:gunshot", "EnemyDamage": "sound:hit", "EnemyDead": "sound:death",
      "PlayerDead": "sound:fail", "PlayerDamage": "sound:punch", "ShoutEnemy": "sound:shout"}],
     "children": [{"name": "Blood", "active": false}]},
    {"name": "Hero", "tag": "Player", "position": [0, 0, )" +
         std::to_string(heroZ) + R"(], "components": [
      {"type": "KitHealth", "maxHealth": 100, "currentHealth": 100},
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]},
    {"name": "Car", "tag": "Car", "position": [3, 0, )" +
         std::to_string(carZ) +
         R"(], "components": [{"type": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]}]},
    {"name": "P1", "position": [-40, 0, 0]}, {"name": "P2", "position": [40, 0, 0]},
    {"name": "Fighter", "tag": "Enemy", "components": [
      {"type": "Animation", "controller": "controller:enemy"},
      {"type": "AudioSource", "playOnStart": false},
      {"type": "NavAgent", "speed": 0},
      {"type": "EnemyAI", "Point1": "P1", "Point2": "P2", "animator": "Fighter:Animation",
       "navMeshAgent": "Fighter:NavAgent", "FollowRange": 20, "AttackRange": 10, "GunPoint": "Fighter/Gun",
       "audioSource": "Fighter:AudioSource", "Moveable": true, "Tracer": "Fighter/Tracer"}],
     "children": [{"name": "Gun", "position": [0, 1.3, 0.4]}, {"name": "Tracer", "active": false}]})" +
         extra + "]}";
}
}  // namespace

class Fighter : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    EnemyAI::enemyshout = false;
  }
  EnemyAI& Ai(const std::string& path = "Fighter") { return *Get<EnemyAI>(path); }
  int Sounds(const std::string& path = "Fighter") { return Get<AudioSource>(path)->PlayCount(); }
};

TEST_F(Fighter, PicksItsRowFromTheDistanceOnFootAndInACar) {
  using Row = EnemyAI::Row;
  struct Case {
    const char* what;
    float heroZ, carZ;
    bool driving, knows;
    Row row;
  };
  const Case cases[] = {
      {"between the radii: chase", 15, 80, false, false, Row::Chase},
      {"inside the attack radius", 5, 80, false, false, Row::Attack},
      {"exactly at the follow radius, aware: neither chase nor pursue", 20, 80, false, true, Row::Patrol},
      {"beyond it, unaware: patrol", 30, 80, false, false, Row::Patrol},
      {"beyond it, aware: pursue", 30, 80, false, true, Row::Pursue},
      {"car at attack radius + 3: the car radii are 5 wider", 5, 13, true, false, Row::Attack},
      {"car at follow radius + 4: chase", 5, 24, true, false, Row::Chase},
      {"car at follow radius + 6, aware: pursue", 5, 26, true, true, Row::Pursue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadScene(FightScene(c.heroZ, c.carZ));
    Get<PlayButtonsHander>("Buttons")->CarFlag = c.driving;
    Frames(1);
    // Measured from where the agent stands on the mesh, so that a boundary is exact.
    Vec3 at = Find("Fighter")->GetTransform().Position();
    Find("Hero")->GetTransform().SetPosition(at + Vec3{0, 0, c.heroZ});
    Find("Car")->GetTransform().SetPosition(at + Vec3{0, 0, c.carZ});
    Ai().EnemyKnowFlag = c.knows;
    Frames(1);
    EXPECT_EQ(Ai().LastRow(), c.row);
  }
}

TEST_F(Fighter, WhileTheHeroDrivesTheQuarryIsTheDrivenCarNotTheFirstCarFound) {
  // The parked "Car" (80 m) comes first in the scene; the hero drives the bridge's second car.
  LoadScene(FightScene(60, 80, R"(,
    {"name": "Driven", "tag": "Car", "position": [0, 0, 15],
     "components": [{"type": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]}]},
    {"name": "Bridge", "components": [{"type": "Interaction", "Car1": ["Car", "Driven"], "CurrentCar": 1}]})"));
  Get<PlayButtonsHander>("Buttons")->CarFlag = true;
  Frames(2);
  EXPECT_EQ(Ai().LastRow(), EnemyAI::Row::Chase);
  EXPECT_NEAR(Ai().target.z, 15, 0.01);
  // It runs at the driver's side (the car faces +z), not into the car's path.
  EXPECT_LT(Ai().target.x, -2);
}

TEST_F(Fighter, ChaseRunsToTheHeroAndOnlyTheFirstChaseOfTheRunShouts) {
  LoadScene(FightScene(15));
  Frames(2);
  EXPECT_TRUE(Ai().EnemyKnowFlag);
  EXPECT_NEAR(Ai().target.z, 15, 0.01);
  EXPECT_TRUE(EnemyAI::enemyshout);
  EXPECT_EQ(Sounds(), 1) << "the shout";
  LoadScene(FightScene(15));
  Frames(3);
  EXPECT_EQ(Ai().LastRow(), EnemyAI::Row::Chase);
  EXPECT_EQ(Sounds(), 0) << "the shout is played once while the app runs";
  Restart();
  LoadScene(FightScene(15));
  Frames(2);
  EXPECT_EQ(Sounds(), 1) << "a new run shouts again";
}

TEST_F(Fighter, OneBulletMakesAnUnawareFighterPursueAndQuickBulletsHurtOnce) {
  LoadScene(FightScene(60));
  Frames(3);
  EXPECT_EQ(Ai().LastRow(), EnemyAI::Row::Patrol);
  Ai().DamageEnemy({0, 1, 0}, {0, 0, 0}, 10);
  RunFor(0.1);
  Ai().DamageEnemy({0, 1, 0}, {0, 0, 0}, 10);
  Frames(1);
  EXPECT_EQ(Ai().LastRow(), EnemyAI::Row::Pursue);
  EXPECT_NEAR(Ai().target.z, 60, 0.01);
  EXPECT_FLOAT_EQ(Ai().Health, 80);
  RunFor(0.5);
  EXPECT_EQ(Sounds(), 1) << "one hurt sound for two bullets 0.1 s apart";
}

TEST_F(Fighter, ABulletDeathCountsOnceAndRemovesTheBody) {
  LoadScene(FightScene(60));
  Constants::enemiesKilled = 0;
  Frames(2);
  Ai().DamageEnemy({0, 1, 0}, {0, 0, 0}, 100);
  Frames(1);
  EXPECT_EQ(Ai().LastRow(), EnemyAI::Row::Dead);
  EXPECT_TRUE(Get<Animation>("Fighter")->GetBool("Death"));
  RunFor(1);
  Ai().DamageEnemy({0, 1, 0}, {0, 0, 0}, 30);
  EXPECT_FLOAT_EQ(Ai().Health, -30);
  RunFor(4.5);
  EXPECT_EQ(Constants::enemiesKilled, 1);
  EXPECT_EQ(Find("Fighter"), nullptr);
  RunFor(2);
  EXPECT_EQ(Constants::enemiesKilled, 1);
}

TEST_F(Fighter, AShotTakesFiveOffTheHeroFloorsAtZeroAndPlaysTheHerosDeath) {
  LoadScene(FightScene(5));
  Frames(2);
  KitHealth& hero = *Get<KitHealth>("Hero");
  GameObject& blood = *Find("Buttons/Blood");
  Ai().EnemyShooting(0);
  EXPECT_FLOAT_EQ(hero.currentHealth, 95);
  EXPECT_TRUE(blood.ActiveSelf());
  EXPECT_TRUE(Find("Fighter/Tracer")->ActiveSelf()) << "a visible tracer";
  RunFor(0.2);
  EXPECT_FALSE(Find("Fighter/Tracer")->ActiveSelf());
  hero.currentHealth = 3;
  int before = Sounds();
  Ai().EnemyShooting(0);
  EXPECT_EQ(hero.currentHealth, 0.0f);
  EXPECT_TRUE(hero.isDead);
  EXPECT_FALSE(blood.ActiveSelf());
  EXPECT_EQ(Sounds() - before, 3) << "the shot, the hurt and the hero's death";
}

// A gunman that opened fire keeps shooting, but a car pulled in between takes the shots: the
// tracer ends on it and the hero loses nothing.
TEST_F(Fighter, AShotThatMeetsACarOnItsWayHurtsNobody) {
  LoadScene(FightScene(5, 80));
  Frames(2);
  KitHealth& hero = *Get<KitHealth>("Hero");
  Ai().EnemyShooting(0);
  EXPECT_FLOAT_EQ(hero.currentHealth, 95);
  Find("Car")->GetTransform().SetPosition({0, 0, 2.5f});  // across the line of fire
  Frames(2);
  Ai().EnemyShooting(0);
  EXPECT_FLOAT_EQ(hero.currentHealth, 95);
  EXPECT_TRUE(Get<Animation>("Fighter")->GetBool("shoot")) << "it goes on shooting";
  Transform& tracer = Find("Fighter/Tracer")->GetTransform();
  EXPECT_LT(tracer.LocalScale().z, 2.5f) << "the tracer ends on the car";
  Find("Car")->GetTransform().SetPosition({3, 0, 80});
  Frames(2);
  Ai().EnemyShooting(0);
  EXPECT_FLOAT_EQ(hero.currentHealth, 90);
}

TEST_F(Fighter, PathTestsAreSpreadOverFramesAndEveryFighterStillGetsItsDestination) {
  std::string crowd;
  // An arc 11 m in front of the hero: every one of them between its attack and follow radii.
  for (int i = 0; i < 20; ++i) {
    float angle = (-57.0f + 6.0f * float(i)) * kDegToRad;
    crowd += R"(, {"template": "Gunman", "name": "G)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(11 * std::sin(angle)) + ", 0, " + std::to_string(40 - 11 * std::cos(angle)) +
             "]}";
  }
  LoadScene(FightScene(40, 80, crowd));
  int most = 0;
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1);
    most = std::max(most, EnemyAI::PathTestsThisFrame());
  }
  EXPECT_GT(most, 0);
  EXPECT_LE(most, EnemyAI::kPathTestsPerFrame);
  for (int i = 0; i < 20; ++i) {
    auto* agent = Get<NavAgent>("G" + std::to_string(i));
    ASSERT_TRUE(agent->HasDestination());
    EXPECT_LT(Distance(agent->Destination(), Find("Hero")->GetTransform().Position()), 1.0f);
  }
}

// A hero stepping in and out of reach twice a second must not restart the punch each time: a blow
// a pass of the punch clip (1 s) at most.
TEST_F(Fighter, AHeroSteppingInAndOutOfReachTakesNoMoreThanABlowASecond) {
  LoadScene(FightScene(40, 80, R"(, {"template": "Brawler", "name": "Fists", "position": [0, 0, 38]})"));
  Frames(1);
  Transform& hero = Find("Hero")->GetTransform();
  const Transform& fists = Find("Fists")->GetTransform();
  for (int step = 0; step < 10; ++step) {
    hero.SetPosition(fists.Position() + Vec3{0, 0, 1.2f});  // within its attack radius
    RunFor(0.35);
    hero.SetPosition(fists.Position() + Vec3{0, 0, 2.2f});  // just out of it
    RunFor(0.15);
  }
  float blow = Get<EnemyAI>("Fists")->punchDamage;
  float blows = (100 - Get<KitHealth>("Hero")->currentHealth) / blow;
  EXPECT_GT(blows, 0);
  EXPECT_LE(blows, 6) << "in 5 s";
}

TEST_F(Fighter, AFistFightersPunchClipLandsItsBlowOnTheHero) {
  LoadScene(FightScene(40, 80, R"(, {"template": "Brawler", "name": "Fists", "position": [0, 0, 39]})"));
  Frames(1);
  Find("Fists")->GetTransform().SetPosition(Find("Hero")->GetTransform().Position() + Vec3{0, 0, -1.2f});
  RunFor(2.5);
  EXPECT_EQ(Get<EnemyAI>("Fists")->LastRow(), EnemyAI::Row::Attack);
  float health = Get<KitHealth>("Hero")->currentHealth;
  EXPECT_LT(health, 100) << "the punch clip's event hurts";
  int blow = int(Get<EnemyAI>("Fists")->punchDamage);
  EXPECT_EQ(int(100 - health) % blow, 0) << blow << " a blow";
}
