// The record-driven set-up: the level's resource places the hero, spawns its enemies with their
// health, counts every opponent kind but the super-villains, and hands over the instruction texts.
#include "level/level_spawner.h"

#include <filesystem>
#include <fstream>

#include "combat/health_controller.h"
#include "level/instructions.h"
#include "progress/constants.h"
#include "progress/level_details.h"
#include "progress/level_selection_state.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Builds a minimal scene around one LevelSpawner and feeds it level resources written to a
// temporary content folder. The career level number chooses the resource, and loading the scene
// runs the set-up, so its results can be read straight after Play. Both heroes start inactive and
// Finish starts active at a height of 5, so a hero shown, or a finish moved or hidden, is the
// spawner's doing.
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

// Two level resources of the test's own beside the shipped templates: level 1 spawns two enemies
// with their health, level 2 only counts three gangsters.
constexpr const char* kLevelOne = R"({"name": "Level1",
  "components": [{"type": "LevelDetails", "player": "Player",
    "enemies": ["Spawns/Enemy1:EnemyData", "Spawns/Enemy2:EnemyData"], "finish": "Finish",
    "mainString": ["Tap Punch and Kick to fight.", "Charge the special attack.", "Defeat every enemy."]}],
  "children": [
    {"name": "Player", "position": [0, 0, -4]},
    {"name": "Finish", "position": [0, 0, 30]},
    {"name": "Spawns", "children": [
      {"name": "Enemy1", "position": [-5, 0, 10], "rotation": [0, 180, 0],
       "components": [{"type": "EnemyData", "health": 250, "reward": 50}]},
      {"name": "Enemy2", "position": [5, 0, 10], "rotation": [0, 180, 0],
       "components": [{"type": "EnemyData", "health": 120, "reward": 50}]}]}]})";
// Names no finish, which leaves the spawner to hide the active one in the scene.
constexpr const char* kLevelTwo = R"({"name": "Level2",
  "components": [{"type": "LevelDetails", "player": "Player",
    "gangsters": ["Spawns/G1:GangstersData", "Spawns/G2:GangstersData", "Spawns/G3:GangstersData"]}],
  "children": [
    {"name": "Player", "position": [2, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Spawns", "children": [
      {"name": "G1", "components": [{"type": "GangstersData", "health": 100}]},
      {"name": "G2", "components": [{"type": "GangstersData", "health": 100}]},
      {"name": "G3", "components": [{"type": "GangstersData", "health": 100}]}]}]})";
}  // namespace

class Spawner : public RuntimeTest {
 protected:
  // The resources folder must not be linked like the rest: the writes below would then go through
  // the link and overwrite the shipped level files.
  RuntimeOptions MakeOptions() override {
    // The shipped content folder, but with these resources in place of the shipped ones.
    for (const auto& entry : std::filesystem::directory_iterator(CONTENT_DIR))
      if (entry.path().filename() != "resources")
        std::filesystem::create_directory_symlink(entry.path(), content.path / entry.path().filename());
    // Made before the writes because an ofstream creates no missing folders.
    std::filesystem::create_directories(content.path / "resources" / "LevelDetails");
    std::ofstream(content.path / "resources" / "LevelDetails" / "Level1.json") << kLevelOne;
    std::ofstream(content.path / "resources" / "LevelDetails" / "Level2.json") << kLevelTwo;
    RuntimeOptions options = RuntimeTest::MakeOptions();
    options.contentDir = content.path;
    return options;
  }
  TempFolder content;
  // The level number must be set before the load, which already reads it. levelComplete is raised
  // first so that finding it false afterwards shows that the set-up cleared it.
  void Play(int careerLevel) {
    LevelSystemStatics::Career_Level_No = careerLevel;
    Constants::levelComplete = true;
    LoadScene(kSpawnerScene);
  }
  // The scene itself holds no HealthController, so whatever is found here was spawned.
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

  // Count and placement hold right after the load; the spawned health is read only once a frame
  // has run.
  Frames(1);
  std::vector<HealthController*> spawned = Spawned();
  // Stops the test here on a wrong count, since the lines below index both entries. They expect
  // the record's order: 250 first, then 120.
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_FLOAT_EQ(spawned[0]->power, 250);
  EXPECT_FLOAT_EQ(spawned[0]->total_power, 250) << "full health is the spawned health";
  EXPECT_FLOAT_EQ(spawned[1]->power, 120);
  EXPECT_EQ(spawned[0]->GetTransform().Position(), (Vec3{-5, 0, 10}));
}

TEST_F(Spawner, CountedKindsAreNotSpawned) {
  Play(2);
  EXPECT_EQ(Constants::totalEnemies, 3);
  // The three gangsters raise the count to 3, yet no object with health appears for them.
  EXPECT_TRUE(Spawned().empty());
  EXPECT_FALSE(Find("Finish")->ActiveSelf()) << "a level without a finish keeps it hidden";
}

TEST_F(Spawner, CountLeavesOutSuperVillains) {
  // Works on a bare record with no scene loaded. The entries are left unset, as only the list
  // sizes matter: 3 enemies + 2 gangsters = 5, where counting the 4 in Svillan would give 9.
  LevelDetails details;
  details.enemies.resize(3);
  details.gangsters.resize(2);
  details.Svillan.resize(4);
  EXPECT_EQ(details.EnemyCount(), 5);
}

TEST_F(Spawner, MissingLevelResourceSpawnsNothing) {
  // Only levels 1 and 2 were written, so 7 finds no resource. The log must name the path looked
  // for, and the hero stays inactive as the scene has him.
  Play(7);
  EXPECT_TRUE(Log::CapturedContains("LevelDetails/Level7"));
  EXPECT_FALSE(Find("Hero0")->ActiveSelf());
  EXPECT_TRUE(Spawned().empty());
}
