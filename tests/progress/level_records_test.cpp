/*
 * Checks that level data reaches its C++ records by two routes: a resource file turned into a
 * LevelDetails with its child objects, and a list of Level structs inside a scene component. The
 * fixture writes the resource to a temporary content folder; the list is read through a small
 * behaviour registered here.
 */
#include <fstream>

#include "progress/level.h"
#include "progress/level_details.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A content folder of its own, holding one level resource.
class LevelRecords : public RuntimeTest {
 protected:
  RuntimeOptions MakeOptions() override {
    std::filesystem::create_directories(content.path / "resources" / "LevelDetails");
    // An entry such as "E1:EnemyData" names a child object and the component wanted on it, while
    // "Start" names just the child. Counting the four villains by mistake would give 9 opponents
    // instead of 5.
    std::ofstream(content.path / "resources" / "LevelDetails" / "Level7.json") << R"({
      "name": "Level7",
      "components": [{"type": "LevelDetails", "player": "Start",
        "enemies": ["E1:EnemyData", "E2:EnemyData", "E3:EnemyData"],
        "gangsters": ["G1:GangstersData", "G2:GangstersData"],
        "Svillan": ["V1:SuperVillanData", "V2:SuperVillanData", "V3:SuperVillanData", "V4:SuperVillanData"],
        "mainString": ["Find the boss", "Beat him"]}],
      "children": [
        {"name": "Start", "position": [1, 0, 2]},
        {"name": "E1", "components": [{"type": "EnemyData", "health": 250, "reward": 40}]},
        {"name": "E2", "components": [{"type": "EnemyData", "health": 100}]},
        {"name": "E3", "components": [{"type": "EnemyData"}]},
        {"name": "G1", "components": [{"type": "GangstersData", "health": 80}]},
        {"name": "G2", "components": [{"type": "GangstersData"}]},
        {"name": "V1", "components": [{"type": "SuperVillanData"}]},
        {"name": "V2", "components": [{"type": "SuperVillanData"}]},
        {"name": "V3", "components": [{"type": "SuperVillanData"}]},
        {"name": "V4", "components": [{"type": "SuperVillanData"}]}]})";
    RuntimeOptions options = RuntimeTest::MakeOptions();
    options.contentDir = content.path;
    return options;
  }
  TempFolder content;
};

// A scene behaviour holding a list of level records, as the level set-up does.
class LevelListHolder : public Behaviour {
 public:
  std::vector<Level> levels;
  // Ties the JSON key `levels` to the member; together with the registration below it lets scene
  // data create this type by name and fill the list.
  static void Describe(ClassInfo<LevelListHolder>& c) {
    c.Inherit<Behaviour>().Field("levels", &LevelListHolder::levels);
  }
};
REGISTER_CLASS(LevelListHolder);
}  // namespace

TEST_F(LevelRecords, DetailsAreFoundByCareerNumberAndCountTheirOpponents) {
  EXPECT_EQ(LevelDetails::ResourceName(7), "LevelDetails/Level7");
  LevelDetails* details = LevelDetails::Find(7);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->EnemyCount(), 5);  // three enemies and two gangsters; villains do not count
  ASSERT_EQ(details->enemies.size(), 3u);
  EXPECT_EQ(details->enemies[0]->health, 250);
  EXPECT_EQ(details->player->Position(), (Vec3{1, 0, 2}));
  // The resource gives no `finish`, and a reference left out of the data stays empty.
  EXPECT_FALSE(details->finish);
  EXPECT_EQ(details->mainString, (std::vector<std::string>{"Find the boss", "Beat him"}));

  // No Level8.json exists, and a missing resource answers null.
  EXPECT_EQ(LevelDetails::Find(8), nullptr);
}

TEST_F(LevelRecords, LevelListsReadFromSceneData) {
  // Setup stands before Level1 in the data, so its paths can be resolved only once the later
  // objects exist. The second record leaves out all but Timer to show what omitted keys become.
  LoadScene(R"({"objects": [
    {"name": "Setup", "components": [{"type": "LevelListHolder", "levels": [
      {"Level_Object": "Level1", "Timer": 180, "PlayerPos": "Level1/Start", "Enemy": ["Level1/Thug", "Level1/Boss"],
       "EnemyPos": ["Level1/Start", "Level1/Start"], "Mission_Objective": "Clear the street"},
      {"Timer": 90}]}]},
    {"name": "Level1", "children": [{"name": "Start"}, {"name": "Thug"}, {"name": "Boss"}]}]})");
  const std::vector<Level>& levels = Get<LevelListHolder>("Setup")->levels;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].EnemyCount(), 2);
  EXPECT_EQ(levels[0].Level_Object.Get(), Find("Level1"));
  EXPECT_EQ(levels[0].Mission_Objective, "Clear the street");
  EXPECT_EQ(levels[1].EnemyCount(), 0);  // an empty list: the level counts no enemies
  EXPECT_FALSE(levels[1].Level_Object);
}
