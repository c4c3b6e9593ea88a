// The mission menu on the real "MainMenu" scene: its start, the wallet, the screens' order with
// their back steps, the mission choice, the exit confirmation, the store panel and the links.
#include <functional>

#include "common/game_config.h"
#include "platform/base/settings.h"
#include "platform/device.h"
#include "progress/constants.h"
#include "tests/frontend/mission_menu_support.h"

// Calls the mission menu's handlers on the real scene and checks which screens show, what is
// stored and how often the click sound played. Going forward leads from the main background
// through player and mission selection to the levels; OnBackBtnPressed takes the name of the
// screen being left. Screens() reports these four as digits in that order, so "0100" is player
// selection alone. The wallet, loading bar and title change only as frames run.
class MissionMenu : public MissionMenuTest {};

TEST_F(MissionMenu, StartOwnsTheFirstCardShowsTheWalletAndHidesTheLoadingPanelAfterTwoSeconds) {
  Settings::SetInt("P1", 0);  // stored again at every start
  OpenMissionMenu();
  EXPECT_EQ(Settings::GetInt("P1"), 1);
  EXPECT_EQ(M().Wallet->text, "$ 100") << "the wallet reads 100 while absent";
  EXPECT_TRUE(M().loadingPanel->ActiveSelf());
  EXPECT_EQ(Screens(), "1000");
  RunFor(1.0);
  // The label is the fill cut down to a whole percentage, not rounded: a fill of 0.509 reads
  // "50%".
  EXPECT_EQ(M().loadingText->text, std::to_string(int(M().loadingBar->FillAmount() * 100)) + "%");
  EXPECT_GT(M().loadingBar->FillAmount(), 0.45f);
  // This brings the total to 2.1 s, just past the two seconds after which the panel hides.
  RunFor(1.1);
  EXPECT_FALSE(M().loadingPanel->ActiveSelf());
  EXPECT_EQ(M().loadingBar->FillAmount(), 0.0f) << "the bar is emptied as the panel hides";

  Settings::SetInt("TotalReward", -30);
  // The wallet text follows the stored reward on the next frame, without a reload, and a negative
  // amount keeps its sign.
  Frames(1);
  EXPECT_EQ(M().Wallet->text, "$ -30");
}

TEST_F(MissionMenu, TheTitlePulsesInWidthAndHeight) {
  OpenMissionMenu();
  Transform& title = M().title->GetTransform();
  // Samples half a second apart catch the peak, the rest and the next peak: 1.2 at 0.5 s, 1.0 at
  // 1.0 s and 1.2 again at 1.5 s, so one pulse takes a second.
  RunFor(0.5);
  EXPECT_NEAR(title.LocalScale().x, 1.2f, 0.03f);
  EXPECT_NEAR(title.LocalScale().y, 1.2f, 0.03f);
  RunFor(0.5);
  EXPECT_NEAR(title.LocalScale().x, 1.0f, 0.03f) << "back again, and on without end";
  RunFor(0.5);
  EXPECT_NEAR(title.LocalScale().y, 1.2f, 0.03f);
}

TEST_F(MissionMenu, TheFlowGoesForwardAndEachBackStepLeavesOneScreen) {
  OpenMissionMenu();
  int clicks = Clicks();
  M().OnPlayBtnPressed();
  EXPECT_EQ(Screens(), "0100");
  EXPECT_FALSE(MenuButtonsShown());
  M().OnMissionPressed(2);  // as a mission button would, having come through a card's select
  // The mission is chosen straight from the player screen here, so that screen has to be closed by
  // hand; otherwise it would show beside the level screen.
  M().PlayerSelectionScreen->SetActive(false);
  EXPECT_EQ(Screens(), "0001");

  struct Step {
    const char* panel;
    const char* screensAfter;
  };
  const Step steps[] = {
      {"LevelSelection", "0010"}, {"MissionSelection", "0100"}, {"PlayerSelection", "1000"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.panel);
    M().OnBackBtnPressed(s.panel);
    EXPECT_EQ(Screens(), s.screensAfter);
  }
  EXPECT_TRUE(MenuButtonsShown());
  EXPECT_TRUE(M().Wallet->Enabled());
  // One click for play and three for the back steps make four, so the mission choice adds none of
  // its own.
  EXPECT_EQ(Clicks(), clicks + 4) << "play and each back step click";

  M().OnBackBtnPressed("Store");
  EXPECT_EQ(Screens(), "1000") << "an unknown screen name only clicks";
  EXPECT_EQ(Clicks(), clicks + 5);
}

TEST_F(MissionMenu, AMissionChoiceOpensTheLevelScreenAndOnlyMissionsOneToFourHaveAPanel) {
  struct Case {
    int mission;
    const char* panels;
  };
  const Case cases[] = {{0, "0000"}, {1, "1000"}, {4, "0001"}, {5, "0000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    OpenMissionMenu();
    M().MissionSelectionScreen->SetActive(true);
    M().OnMissionPressed(c.mission);
    EXPECT_EQ(Constants::selectedMission, c.mission);
    // The background stays on because play was not pressed, and the mission screen opened above is
    // closed again by the choice.
    EXPECT_EQ(Screens(), "1001");
    EXPECT_EQ(MissionPanels(), c.panels);
    bool stored = c.mission >= 1 && c.mission <= 4;
    EXPECT_EQ(Settings::GetInt("mode", -1), stored ? c.mission : -1);
    // Without this, the 4 stored by mission 4 would still be there when mission 5 expects the key
    // to be absent.
    Settings::DeleteKey("mode");
  }
}

// A choice turns its own panel on and leaves the others alone, so mission 1's panel is still on
// when mission 3 adds its own: "1010".
TEST_F(MissionMenu, GoingBackFromTheLevelsKeepsTheMissionPanelSoTwoCanShow) {
  OpenMissionMenu();
  M().OnMissionPressed(1);
  M().OnBackBtnPressed("LevelSelection");
  M().OnMissionPressed(3);
  EXPECT_EQ(MissionPanels(), "1010");
}

TEST_F(MissionMenu, TheExitConfirmationHidesTheMainButtonsAndYesQuits) {
  OpenMissionMenu();
  M().OnExitPressed();
  EXPECT_TRUE(M().exitScreen->ActiveSelf());
  EXPECT_FALSE(MenuButtonsShown());
  M().OnExitNo();
  EXPECT_FALSE(M().exitScreen->ActiveSelf());
  EXPECT_TRUE(MenuButtonsShown());
  EXPECT_FALSE(Device::Recorded().quitRequested);
  M().OnExitYes();
  EXPECT_TRUE(Device::Recorded().quitRequested);
}

TEST_F(MissionMenu, TheStorePanelOpensAndClosesOverTheMainScreen) {
  OpenMissionMenu();
  M().OnStoreclick();
  EXPECT_TRUE(M().StorePanel->ActiveSelf());
  // Hiding the background first makes the last check prove that closing the store turns it back
  // on.
  M().menuBG->SetActive(false);
  M().OnBackClick();
  EXPECT_FALSE(M().StorePanel->ActiveSelf());
  EXPECT_TRUE(M().menuBG->ActiveSelf());
}

TEST_F(MissionMenu, TheLinksOpenTheirPages) {
  OpenMissionMenu();
  // Clears the record after the scene has opened, so entries 0 to 2 can only come from the three
  // calls below.
  Device::ResetRecorded();
  M().OnRateUs();
  M().MoreApps();
  M().OnPrivacyClick();
  const auto& opened = Device::Recorded().openedUrls;
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], GameConfig::Get(GameConfig::GameStorePage));
  EXPECT_EQ(opened[1], GameConfig::Get(GameConfig::OtherPublisherPage));
  EXPECT_EQ(opened[2], GameConfig::Get(GameConfig::PrivacyPolicyPage));
}
