// The controller's smaller panels and bars: feedback and store pages, the leaderboard report, the
// in-level reward figure and the timer bar.
#include "common/game_config.h"
#include "platform/device.h"
#include "tests/level/gameplay_fixture.h"

// Calls the HUD's and level's handlers directly in a running career scene, then reads the outcome
// from panels, HUD fields, the log and the calls Device records. SetUp clears those records before
// loading, so a test's exact comparisons cover the load, the first frame and its own calls.
class LevelPanels : public GameplayScene {
 protected:
  void SetUp() override {
    GameplayScene::SetUp();
    Device::ResetRecorded();
    Load(1);
    Frames(1);
  }
  const std::vector<std::string>& Opened() { return Device::Recorded().openedUrls; }
};

TEST_F(LevelPanels, FeedbackAndStorePages) {
  Find("Panels/FeedbackPanel")->SetActive(true);
  Hud().OnFeedBackClick();
  EXPECT_TRUE(Shown("Panels/ThanksPanel"));
  Hud().OnFeedBackClose();
  EXPECT_FALSE(Shown("Panels/ThanksPanel"));
  EXPECT_FALSE(Shown("Panels/FeedbackPanel"));

  // Shown again because the close above hid it; otherwise the check after OnRateUs would pass
  // without that call doing anything.
  Find("Panels/FeedbackPanel")->SetActive(true);
  Hud().OnRateUs();
  EXPECT_FALSE(Shown("Panels/FeedbackPanel"));
  Hud().OnClickOtherGame();
  Level().OnClickOtherGame1();
  Level().OnClickOtherGame2();
  // The whole list is compared in call order, so the feedback click and close must have opened no
  // page.
  std::vector<std::string> expected = {
      GameConfig::Get(GameConfig::GameStorePage), GameConfig::Get(GameConfig::OtherGamePage),
      GameConfig::Get(GameConfig::OtherGamePage1), GameConfig::Get(GameConfig::OtherGamePage2)};
  EXPECT_EQ(Opened(), expected);
  // Equality alone would also hold if a page were unset and an empty address had been opened.
  for (const std::string& url : expected) EXPECT_FALSE(url.empty());
}

TEST_F(LevelPanels, ScoreIsReportedOnlyWhenSignedIn) {
  Hud().postScore(500);
  EXPECT_TRUE(Device::Recorded().reportedScores.empty());
  EXPECT_FALSE(Log::CapturedContains("Score post"));

  GameServices::SetSignedIn(true);
  Hud().postScore(500);
  Hud().postScore(750);
  ASSERT_EQ(Device::Recorded().reportedScores.size(), 2u);
  EXPECT_EQ(Device::Recorded().reportedScores[1].first, GameConfig::Get(GameConfig::LeaderboardId));
  EXPECT_EQ(Device::Recorded().reportedScores[1].second, 750);
  EXPECT_TRUE(Log::CapturedContains("Score post Success"));
}

TEST_F(LevelPanels, RewardFigureAndTimerBar) {
  Hud().reward = 140;
  Hud().UpdateScore();
  EXPECT_EQ(Get<Text>("GameScreen/GameplayUI/RewardText")->text, "140");
  EXPECT_EQ(Hud().rewardSound->PlayCount(), 1);

  // One of the four units is gone at 2.05 s, so the fill is 3 / 4 = 0.75; three more seconds take
  // the other three.
  Hud().totalTime = 4;
  Hud().UpdateTimerBarHandler();
  RunFor(2.05);
  EXPECT_FLOAT_EQ(Hud().remTime, 3);
  EXPECT_FLOAT_EQ(Hud().timeBar->FillAmount(), 0.75f);
  RunFor(3);
  EXPECT_FLOAT_EQ(Hud().remTime, 0);
  EXPECT_FLOAT_EQ(Hud().timeBar->FillAmount(), 0.0f);
  EXPECT_FALSE(Shown("Panels/LevelFailedScreen")) << "the timer bar never ends the level";
}

// Nothing in a level starts the timer bar's sequence, so a bar shown beside the countdown would
// stand full while the clock runs down: the HUD shows it only while it moves.
TEST_F(LevelPanels, NoTimerBarStandsStillBesideTheCountdown) {
  float before = Hud().timeBar->FillAmount();
  RunFor(3);
  // A hidden bar passes without a fill check, but its frame and icon must then be hidden too.
  if (Shown("GameScreen/GameplayUI/TimeBar")) {
    EXPECT_LT(Hud().timeBar->FillAmount(), before);
  }
  EXPECT_EQ(Shown("GameScreen/GameplayUI/TimeFrame"), Shown("GameScreen/GameplayUI/TimeBar"));
  EXPECT_EQ(Shown("GameScreen/GameplayUI/TimeIcon"), Shown("GameScreen/GameplayUI/TimeBar"));
}
