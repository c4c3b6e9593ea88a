// The level countdown: its display, the clock tick of the last ten seconds, the time-up it starts,
// and a level without a countdown.
#include "tests/level/gameplay_fixture.h"

TEST(GameTimerDisplay, MinutesAndSecondsWithLeadingZeros) {
  struct Case {
    float seconds;
    const char* shown;
  };
  for (Case c : {Case{0, "00:00"}, Case{9, "00:09"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{125, "02:05"},
                 Case{5999, "99:59"}, Case{6000, "100:00"}})
    EXPECT_EQ(GameTimer::Display(c.seconds), c.shown) << c.seconds;
}

class LevelCountdown : public GameplayScene {
 protected:
  // Career level 1 with a countdown of `seconds`, after its first frame.
  void StartWithTimer(int seconds) {
    Load(1);
    Level().Career_GameLevel[0].Timer = seconds;
    Get<Text>("GameScreen/GameplayUI/TimerText")->text = "untouched";
    Frames(1);
  }
  std::string Shows() { return Get<Text>("GameScreen/GameplayUI/TimerText")->text; }
  int Ticks() { return Hud().clockTickingSound->PlayCount(); }
};

TEST_F(LevelCountdown, OneSecondShowsZeroAtOnceAndTimesUpASecondLater) {
  StartWithTimer(1);
  EXPECT_EQ(Shows(), "00:00");
  RunFor(0.9);
  EXPECT_FALSE(Shown("Panels/LevelFailText"));
  RunFor(0.2);
  EXPECT_TRUE(Shown("Panels/LevelFailText"));
  EXPECT_TRUE(Level().LevelTimer()->ClockTick) << "an expired countdown starts no more steps";
}

TEST_F(LevelCountdown, ClockTicksFromTheStepThatEndsAtTen) {
  StartWithTimer(11);
  EXPECT_EQ(Shows(), "00:10");
  RunFor(0.9);
  EXPECT_EQ(Ticks(), 0);
  RunFor(0.2);
  EXPECT_EQ(Ticks(), 1);
  EXPECT_EQ(Shows(), "00:09");
}

TEST_F(LevelCountdown, ZeroMeansNoCountdown) {
  StartWithTimer(0);
  RunFor(5);
  EXPECT_EQ(Shows(), "untouched");
  EXPECT_FALSE(Shown("Panels/LevelFailText"));
  EXPECT_EQ(Ticks(), 0);
}

TEST_F(LevelCountdown, DisablingKeepsTheCountAndEnablingGoesOn) {
  StartWithTimer(30);
  GameTimer& timer = *Level().LevelTimer();
  RunFor(2.5);
  float left = timer.finalcountdown;
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.ClockTick);
  RunFor(5);
  EXPECT_EQ(timer.finalcountdown, left);
  timer.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(timer.finalcountdown, left - 1);
}

// A hero who falls with time left ends the level there: the countdown running out later must not
// lay the time-up banner over the failed panel's buttons nor fail the level a second time.
TEST_F(LevelCountdown, ALostLevelStopsItsCountdown) {
  StartWithTimer(4);
  KitHealth& hero = *Get<KitHealth>("Hero0");
  hero.TakeDamage(hero.currentHealth);
  Frames(1);
  ASSERT_TRUE(Shown("Panels/LevelFailedScreen"));
  RunFor(12);
  EXPECT_FALSE(Level().LevelTimer()->Enabled());
  EXPECT_FALSE(Shown("Panels/LevelFailText"));
  EXPECT_FALSE(Shown("Panels/LoadingPanel"));
  EXPECT_TRUE(Shown("Panels/LevelFailedScreen"));
  EXPECT_EQ(Get<AudioSource>("Sounds/Fail")->PlayCount(), 1);
}

// An open-world level counts down from its own record, whatever career level was played last.
TEST_F(LevelCountdown, OpenWorldLevelRunsAgainstItsOwnClock) {
  Load(1);
  GameManager::Instance->Game_Mode = GameMode::OpenWorld;
  LevelSystemStatics::OpenWorld_Level_No = 1;
  GiveOpenWorldContent(1);
  Level().Career_GameLevel[0].Timer = 30;
  Level().OpenWorld_GameLevel[0].Timer = 75;
  Frames(1);
  EXPECT_EQ(Shows(), "01:14");
}
