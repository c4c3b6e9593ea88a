// The record-driven set-up: the level's resource places the hero, spawns its enemies with their
// health, counts every opponent kind but the super-villains, and hands over the instruction texts.
#include "level/level_spawner.h"

#include "combat/health_controller.h"
#include "level/instructions.h"
#include "progress/constants.h"
#include "progress/level_details.h"
#include "progress/level_selection_state.h"
#include "tests/support/runtime_fixture.h"

namespace {
constexpr const char* kSpawnerScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
  {"name": "Backdrop", "active": false},
  {"name": "Instructions", "components": [{"type": "instructions", "text": "Canvas/Panel/Text:Text",
    "gamescreen": "Canvas:Canvas", "BG": "Backdrop"}]},
  {"name": "Hero0", "active": false},
  {"name": "Hero1", "active": false},
  {"name": "Finish", "position": [0, 5, 0]},
  {"name": "Spawner", "components": [{"type": "LevelSpawner", "Player": ["Hero0", "Hero1"],
    "Enemy": "template:Enemy", "finish": "Finish", "ins": "Instructions:instructions"}]}]})";
}  // namespace

class Spawner : public RuntimeTest {
 protected:
  void Play(int careerLevel) {
    LevelSystemStatics::Career_Level_No = careerLevel;
    Constants::levelComplete = true;
    LoadScene(kSpawnerScene);
  }
  std::vector<HealthController*> Spawned() { return Rt().FindObjectsOfType<HealthController>(); }
};

TEST_F(Spawner, LevelOneSpawnsItsEnemiesWithTheirHealth) {
  Play(1);
  EXPECT_TRUE(Log::CapturedContains("Level No is 1"));
  EXPECT_FALSE(Constants::levelComplete);
  EXPECT_EQ(Constants::totalEnemies, 2);
  GameObject& hero = *Find("Hero0");
  EXPECT_TRUE(hero.ActiveSelf());
  EXPECT_FALSE(Find("Hero1")->ActiveSelf());
  EXPECT_EQ(hero.GetTransform().Position(), (Vec3{0, 0, -4}));
  EXPECT_TRUE(Find("Finish")->ActiveSelf());
  EXPECT_EQ(Find("Finish")->GetTransform().Position(), (Vec3{0, 0, 30}));
  EXPECT_EQ(Get<instructions>("Instructions")->mainString.size(), 3u);

  Frames(1);
  std::vector<HealthController*> spawned = Spawned();
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_FLOAT_EQ(spawned[0]->power, 250);
  EXPECT_FLOAT_EQ(spawned[0]->total_power, 250) << "full health is the spawned health";
  EXPECT_FLOAT_EQ(spawned[1]->power, 120);
  EXPECT_EQ(spawned[0]->GetTransform().Position(), (Vec3{-5, 0, 10}));
}

TEST_F(Spawner, CountedKindsAreNotSpawned) {
  Play(2);
  EXPECT_EQ(Constants::totalEnemies, 3);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_FALSE(Find("Finish")->ActiveSelf()) << "a level without a finish keeps it hidden";
}

TEST_F(Spawner, CountLeavesOutSuperVillains) {
  LevelDetails details;
  details.enemies.resize(3);
  details.gangsters.resize(2);
  details.Svillan.resize(4);
  EXPECT_EQ(details.EnemyCount(), 5);
}

TEST_F(Spawner, MissingLevelResourceSpawnsNothing) {
  Play(7);
  EXPECT_TRUE(Log::CapturedContains("LevelDetails/Level7"));
  EXPECT_FALSE(Find("Hero0")->ActiveSelf());
  EXPECT_TRUE(Spawned().empty());
}
