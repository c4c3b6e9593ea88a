// The level selection on the real menu scene: career buttons opened up to the save record's
// frontier, the career and open-world choices and their loads.
#include "frontend/level_system.h"

#include <algorithm>

#include "platform/ui.h"
#include "progress/g_data.h"
#include "progress/game_manager.h"
#include "progress/level_content.h"
#include "tests/frontend/menu_test_support.h"

class LevelSelection : public MenuSceneTest {
 protected:
  LevelSystem& Levels() { return *LevelSystem::instance; }
  // Writes a save file whose career frontier is `frontier` (through the run's GData), then opens
  // the menu anew so that the level selection reads it at start.
  void OpenMenuWithFrontier(int frontier, GameMode mode = GameMode::Career) {
    OpenMenu();
    GData::Instance->Career_Current_Level = frontier;
    GData::Instance->SavaGameData();
    GameManager::Instance->Game_Mode = mode;
    OpenMenu();
  }
  // The shipped gameplay scene has content in career level 1 only; this stands in a scene whose
  // career levels 1..`careerLevels` all have enemies, and refreshes the buttons by it.
  void PretendContent(int careerLevels, bool openWorld = false) {
    LevelContent::Survey survey;
    survey.career.assign(size_t(careerLevels), LevelContent::Facts{true, 3, true, false});
    survey.openWorld.assign(2, LevelContent::Facts{true, 0, true, openWorld});
    Levels().content = survey;
    Levels().RefreshButtons();
  }
  bool OpenWorldUsable() {
    return Find("Canvas/LevelSelectionPanel/Modes/OpenWorld")->GetComponent<Button>()->interactable;
  }
  // Interactable flags of career buttons 1..10, as "1100000000".
  std::string UsableButtons() {
    std::string out;
    Transform& list = Levels().LevelsButton1->GetTransform();
    for (size_t i = 1; i <= 10; ++i)
      out += list.GetChild(i)->GetGameObject().GetComponent<Button>()->interactable ? '1' : '0';
    return out;
  }
};

TEST_F(LevelSelection, CareerButtonsOpenUpToTheFrontierWhereLevelsHaveContent) {
  struct Case {
    int frontier, withContent;
    const char* usable;
  };
  const Case cases[] = {{1, 10, "1000000000"},  {5, 10, "1111100000"}, {10, 10, "1111111111"},
                        {11, 10, "1111111111"}, {0, 10, "1000000000"}, {7, 3, "1110000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frontier);
    OpenMenuWithFrontier(c.frontier);
    PretendContent(c.withContent);
    // A saved frontier outside the series is brought into it when the save is loaded.
    EXPECT_EQ(Levels().Unlockedlevels, std::clamp(c.frontier, 1, 10));
    EXPECT_EQ(UsableButtons(), c.usable);
  }
}

TEST_F(LevelSelection, TheShippedSceneOffersOnlyTheLevelsThatHaveContent) {
  OpenMenuWithFrontier(7);
  EXPECT_EQ(UsableButtons(), "1111111000") << "8 to 10 lie past the frontier";
  EXPECT_TRUE(OpenWorldUsable()) << "open-world levels have start and end points";
}

// After an open-world run the menu opens with the mode still on the open world.
TEST_F(LevelSelection, TheCareerPanelShowsTheSavedFrontierAfterAnOpenWorldRun) {
  OpenMenuWithFrontier(7, GameMode::OpenWorld);
  PretendContent(10);
  Levels().OnClickMode1();
  EXPECT_EQ(Levels().Unlockedlevels, 7);
  EXPECT_EQ(UsableButtons(), "1111111000");
}

TEST_F(LevelSelection, ReplayingAnEarlierLevelLeavesTheFrontierAndLoadsGameplayAfterFiveSeconds) {
  OpenMenuWithFrontier(7);
  Levels().onClickLevel(3);
  EXPECT_TRUE(Menu().LoadingPanel->ActiveSelf());
  EXPECT_EQ(LevelSystem::Career_Level_No, 3);
  EXPECT_EQ(GData::Instance->Career_Current_Level, 7);
  double seconds = 0;
  auto load = WaitForLoad([&] { return Levels().async; }, 6, seconds);
  ASSERT_TRUE(load);
  EXPECT_NEAR(seconds, 5.0, 0.02);
  EXPECT_EQ(load->sceneName, "Gameplay");
}

TEST_F(LevelSelection, TheLastCareerPressWithinTheWaitDecides) {
  OpenMenuWithFrontier(5);
  Levels().onClickLevel(2);
  RunFor(1);
  Levels().onClickLevel(4);
  EXPECT_EQ(LevelSystem::Career_Level_No, 4);
  EXPECT_EQ(GData::Instance->Career_Current_Level, 5);
}

TEST_F(LevelSelection, OpenWorldContinuesAtItsFrontierFromBuildPositionTwo) {
  OpenMenu();
  GData::Instance->Open_Current_Level = 7;
  Levels().OnClickOpenWorld();
  EXPECT_EQ(GameManager::Instance->Game_Mode, GameMode::OpenWorld);
  EXPECT_EQ(LevelSystem::OpenWorld_Level_No, 7);
  EXPECT_EQ(Panels(), "000010");
  double seconds = 0;
  auto load = WaitForLoad([&] { return Menu().asyncLoader; }, 3, seconds);
  ASSERT_TRUE(load);
  EXPECT_NEAR(seconds, 2.0, 0.02);
  EXPECT_EQ(load->sceneName, Rt().BuildList().at(2));
}

TEST_F(LevelSelection, ModeButtonsSwitchThePanels) {
  OpenMenu();
  Menu().ShowLevelSelection();
  GameManager::Instance->Game_Mode = GameMode::OpenWorld;
  Levels().OnClickMode1();
  EXPECT_EQ(GameManager::Instance->Game_Mode, GameMode::Career);
  EXPECT_TRUE(Levels().Mode1->ActiveSelf());
  Levels().OnClickMode3();
  EXPECT_FALSE(Levels().Mode1->ActiveSelf());
  EXPECT_TRUE(Levels().Mode3->ActiveSelf());
  Levels().OnClickLevelsBack();
  EXPECT_FALSE(Levels().Mode3->ActiveSelf());
  EXPECT_TRUE(Levels().Modespanle->ActiveSelf());
  Levels().onClickBack();
  EXPECT_EQ(Panels(), "100000");
  EXPECT_TRUE(Menu().MainCamera->Enabled());
}
