// The level selection on the real menu scene: career buttons opened up to the save record's
// frontier, the career and open-world choices and their loads.
#include "frontend/level_system.h"

#include "platform/ui.h"
#include "progress/g_data.h"
#include "progress/game_manager.h"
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
  // Interactable flags of career buttons 1..10, as "1100000000".
  std::string UsableButtons() {
    std::string out;
    Transform& list = Levels().LevelsButton1->GetTransform();
    for (size_t i = 1; i <= 10; ++i)
      out += list.GetChild(i)->GetGameObject().GetComponent<Button>()->interactable ? '1' : '0';
    return out;
  }
};

TEST_F(LevelSelection, CareerButtonsOpenUpToTheFrontier) {
  const std::pair<int, const char*> cases[] = {{1, "1000000000"}, {5, "1111100000"}, {10, "1111111111"}};
  for (const auto& [frontier, usable] : cases) {
    SCOPED_TRACE(frontier);
    OpenMenuWithFrontier(frontier);
    EXPECT_EQ(Levels().Unlockedlevels, frontier);
    EXPECT_EQ(UsableButtons(), usable);
  }
}

TEST_F(LevelSelection, OpeningInOpenWorldModeLeavesTheCareerButtonsAsDesigned) {
  OpenMenuWithFrontier(5, GameMode::OpenWorld);
  EXPECT_EQ(Levels().Unlockedlevels, 0);
  EXPECT_EQ(UsableButtons(), "1000000000") << "the designed state: only level 1 open";
}

TEST_F(LevelSelection, AFrontierBeyondTheListOpensNothing) {
  OpenMenuWithFrontier(11);
  EXPECT_EQ(UsableButtons(), "1000000000");
}

TEST_F(LevelSelection, ReplayingAnEarlierLevelMakesItTheFrontierAndLoadsGameplayAfterFiveSeconds) {
  OpenMenuWithFrontier(5);
  Levels().onClickLevel(3);
  EXPECT_TRUE(Menu().LoadingPanel->ActiveSelf());
  EXPECT_EQ(LevelSystem::Career_Level_No, 3);
  // A win of the frontier level raises it by one, so winning this replay leaves the frontier at 4.
  EXPECT_EQ(GData::Instance->Career_Current_Level, 3);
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
  EXPECT_EQ(GData::Instance->Career_Current_Level, 4);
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
