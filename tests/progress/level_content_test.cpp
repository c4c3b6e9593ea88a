// What makes a level playable, read from a gameplay scene's data as the menu reads it.
#include "progress/level_content.h"

#include <gtest/gtest.h>

namespace {
// Places the component text `setUp` on the Setup object. Open1 has its Finish tag two levels down,
// while Open2's object named End has another tag, so a search by name or only among direct
// children gives a wrong answer.
Json SceneWith(const char* setUp) {
  return Json::parse(std::string(R"({"objects": [
    {"name": "Levels", "children": [
      {"name": "Career1", "children": [{"name": "Start"}, {"name": "Thug"}]},
      {"name": "Open1", "children": [{"name": "Start"}, {"name": "Mission", "children": [{"name": "End", "tag": "Finish"}]}]},
      {"name": "Open2", "children": [{"name": "Start"}, {"name": "End", "tag": "Untagged"}]}]},
    {"name": "Setup", "components": [)") +
                     setUp + "]}]}");
}
}  // namespace

TEST(LevelContent, CareerNeedsEnemiesAndTheOpenWorldAStartAndAnEndPoint) {
  LevelContent::Survey s = LevelContent::OfSceneData(SceneWith(R"({"type": "GameplayHandler",
    "Career_GameLevel": [
      {"Level_Object": "Levels/Career1", "PlayerPos": "Levels/Career1/Start", "Enemy": ["Levels/Career1/Thug"]},
      {"Level_Object": "Levels/Career1", "PlayerPos": "Levels/Career1/Start", "Enemy": []},
      {"Level_Object": "Levels/Career1", "PlayerPos": null, "Enemy": ["Levels/Career1/Thug"]}],
    "OpenWorld_GameLevel": [
      {"Level_Object": "Levels/Open1", "PlayerPos": "Levels/Open1/Start"},
      {"Level_Object": "Levels/Open2", "PlayerPos": "Levels/Open2/Start"},
      {"Level_Object": "Levels/Open1", "PlayerPos": null},
      {"Level_Object": "Levels/Nowhere/Deeper", "PlayerPos": "Levels/Open1/Start"}]})"));
  struct Case {
    GameMode mode;
    int levelNo;
    bool content;
  };
  // Levels count from 1, so 0 and Career 4 lie outside the list. Career 3 has no PlayerPos yet
  // counts, because an enemy is enough there. In the open world, level 2 lacks a Finish tag, level
  // 3 a start, and level 4 names an object that does not exist.
  const Case cases[] = {
      {GameMode::Career, 1, true},     {GameMode::Career, 2, false},    {GameMode::Career, 3, true},
      {GameMode::Career, 4, false},    {GameMode::Career, 0, false},    {GameMode::OpenWorld, 1, true},
      {GameMode::OpenWorld, 2, false}, {GameMode::OpenWorld, 3, false}, {GameMode::OpenWorld, 4, false}};
  for (const Case& c : cases)
    EXPECT_EQ(s.HasContent(c.mode, c.levelNo), c.content) << int(c.mode) << " level " << c.levelNo;
  // The answer is the highest level number with content, not how many have it: Career gives 3
  // although level 2 is empty.
  EXPECT_EQ(s.LastWithContent(GameMode::Career), 3);
  EXPECT_EQ(s.LastWithContent(GameMode::OpenWorld), 1);
}

TEST(LevelContent, DataWithoutASetUpOffersNothing) {
  // A scene without a GameplayHandler, a top level that is no object, and `objects` that is no
  // list must all read as no levels; 0 can mean none because levels start at 1.
  for (const Json& data :
       {SceneWith(R"({"type": "Camera"})"), Json::array(), Json::parse(R"({"objects": 3})")}) {
    LevelContent::Survey s = LevelContent::OfSceneData(data);
    EXPECT_EQ(s.LastWithContent(GameMode::Career), 0);
    EXPECT_EQ(s.LastWithContent(GameMode::OpenWorld), 0);
  }
}
