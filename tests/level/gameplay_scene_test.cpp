// The real gameplay scene, played headless: set-up, the win of a career level, its reward, the
// series' progress and the save file, the pause, and the result-panel buttons.
#include <climits>

#include "level/game_system.h"
#include "level/game_timer.h"
#include "level/gameplay_handler.h"
#include "platform/audio.h"
#include "platform/base/settings.h"
#include "platform/kits/kit_health.h"
#include "progress/constants.h"
#include "progress/g_data.h"
#include "progress/game_manager.h"
#include "progress/level_selection_state.h"
#include "progress/save_system.h"
#include "tests/level/gameplay_fixture.h"

TEST_F(GameplayScene, SetsUpCareerLevelOne) {
  Load(1);
  Frames(1);
  EXPECT_EQ(Level().Level_No, 1);
  EXPECT_EQ(Constants::totalEnemies, 3);
  EXPECT_EQ(Constants::enemiesKilled, 0);
  EXPECT_FALSE(Constants::levelComplete);
  EXPECT_TRUE(Shown("Hero0"));
  EXPECT_FALSE(Shown("Hero1"));
  EXPECT_TRUE(Shown("PlayerCar"));
  EXPECT_TRUE(Shown("PlayerCamera"));
  EXPECT_TRUE(Shown("Levels/Career1"));
  EXPECT_FALSE(Shown("Levels/Career2"));
  EXPECT_FALSE(Shown("Levels/Open1"));
  EXPECT_FALSE(Shown("Finish"));
  EXPECT_EQ(Find("PlayerCar")->GetTransform().Position(),
            Find("Levels/Career1/CarStart")->GetTransform().Position());
  EXPECT_EQ(Get<Text>("GameScreen/GameplayUI/EnemiesText")->text, "Enemies: 0/3");
  EXPECT_TRUE(Shown("GameScreen/GameplayUI/TimerText"));
  EXPECT_EQ(Get<Text>("GameScreen/GameplayUI/TimerText")->text, "00:59");
  EXPECT_EQ(Hud().Player.Get(), Find("Hero0"));
  EXPECT_FALSE(Shown("Panels/LevelCompleteScreen"));
  // Nothing of the level's data is missing or wrong: no errors, and no warnings beyond the hero's
  // own skin, which a run that never passed through the store leaves as it is.
  for (const LogLine& line : Log::Captured()) {
    if (line.text.find("SkinController") == std::string::npos) {
      EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
  }
}

TEST_F(GameplayScene, SelectedPlayerPicksTheHero) {
  Settings::SetInt("SelectedPlayer", 3);
  Settings::SetInt("PurchasedCar3", 1);  // a level plays only an owned hero
  Load(1);
  Frames(1);
  EXPECT_TRUE(Shown("Hero3"));
  EXPECT_FALSE(Shown("Hero0"));
  EXPECT_EQ(Hud().Player.Get(), Find("Hero3"));
}

TEST_F(GameplayScene, KillingTheLastEnemyWinsTheLevelAndPaysOnce) {
  Settings::SetInt("TotalCash", 250);
  Load(1);
  Frames(1);
  Constants::enemiesKilled = 2;
  Frames(1);
  EXPECT_EQ(Cash(), 250);
  EXPECT_EQ(Get<Text>("GameScreen/GameplayUI/EnemiesText")->text, "Enemies: 2/3");
  Constants::enemiesKilled = 3;
  Frames(1);
  EXPECT_EQ(Cash(), 1250);
  EXPECT_TRUE(Shown("Panels/LevelCompleteScreen"));
  // The panel shows the balance read before the reward.
  EXPECT_EQ(Get<Text>("Panels/LevelCompleteScreen/TotalCashText")->text, "250");
  EXPECT_EQ(Get<Text>("Panels/LevelCompleteScreen/CompleteCashText")->text, "1000");
  Frames(120);
  EXPECT_EQ(Cash(), 1250);
  // The won level's countdown is stopped, so it cannot fail the level behind the panel.
  EXPECT_FALSE(Level().LevelTimer()->Enabled());
}

TEST_F(GameplayScene, KillsCountedAfterTheHeroHasFallenWinNothing) {
  Settings::SetInt("TotalCash", 250);
  Load(1);
  Frames(1);
  KitHealth& hero = *Get<KitHealth>("Hero0");
  hero.TakeDamage(hero.currentHealth);
  Frames(1);
  ASSERT_TRUE(Shown("Panels/LevelFailedScreen"));
  // The enemies the hero downed just before still finish their deaths and count.
  Constants::enemiesKilled = Constants::totalEnemies;
  Frames(2);
  EXPECT_TRUE(Shown("Panels/LevelFailedScreen"));
  EXPECT_FALSE(Shown("Panels/LevelCompleteScreen"));
  EXPECT_EQ(Cash(), 250);
  EXPECT_FALSE(SaveSystem::LoadGameData());
}

TEST_F(GameplayScene, AWinAtTheLargestCashKeepsIt) {
  Settings::SetInt("TotalCash", INT_MAX - 1);
  Load(1);
  Frames(1);
  Constants::enemiesKilled = 3;
  Frames(1);
  EXPECT_TRUE(Shown("Panels/LevelCompleteScreen"));
  EXPECT_EQ(Cash(), INT_MAX);
}

// Level 11 has no record at all, and the open world's first level no end point: neither is won or
// paid, each goes back to the menu with a notice.
TEST_F(GameplayScene, LevelsWithNothingToPlayReturnToTheMenuWithANotice) {
  const std::pair<GameMode, int> cases[] = {{GameMode::Career, 11}, {GameMode::OpenWorld, 1}};
  for (const auto& [mode, levelNo] : cases) {
    SCOPED_TRACE(levelNo);
    LevelSystemStatics::OpenWorld_Level_No = levelNo;
    Load(levelNo);
    GameManager::Instance->Game_Mode = mode;
    // Open-world level 1 without its start point has nothing to play.
    Level().OpenWorld_GameLevel[0].PlayerPos = nullptr;
    Frames(3);
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(Shown("Panels/LevelCompleteScreen"));
    EXPECT_TRUE(Shown("Panels/ObjectivePanel"));
    EXPECT_EQ(Get<Text>("Panels/ObjectivePanel/ObjectiveText")->text,
              "This level is not ready yet. Back to the menu...");
    RunUntilScene("MenuScene", 400);
    EXPECT_EQ(Rt().ActiveScene()->Name(), "MenuScene");
    EXPECT_EQ(Data().Career_Current_Level, 1);
    EXPECT_FALSE(SaveSystem::LoadGameData());
    GameManager::Instance->Game_Mode = GameMode::Career;
  }
}

TEST_F(GameplayScene, WinningTheFrontierRaisesItAndAReplayLeavesIt) {
  Load(2);
  Data().Career_Current_Level = 2;
  WinCareerLevel();
  EXPECT_EQ(Data().Career_Current_Level, 3);
  EXPECT_EQ(SaveSystem::LoadGameData()->Career_Current_Level, 3);
  EXPECT_EQ(LevelSystemStatics::Career_Level_No, 2) << "Restart replays the level just played";

  // A replay of level 3 with the frontier at 7: paid again, the frontier stays.
  Load(3);
  Data().Career_Current_Level = 7;
  WinCareerLevel();
  EXPECT_EQ(Cash(), 2000);
  EXPECT_EQ(Data().Career_Current_Level, 7);
  EXPECT_EQ(SaveSystem::LoadGameData()->Career_Current_Level, 7);
  EXPECT_EQ(LevelSystemStatics::Career_Level_No, 3);
  Hud().OnRestart();
  RunFor(3.1);
  RunUntilScene("Gameplay");
  Frames(1);
  EXPECT_EQ(Level().Level_No, 3);
}

TEST_F(GameplayScene, WinningLevelNineAtFrontierNineThenNextPlaysLevelTen) {
  Load(9);
  Data().Career_Current_Level = 9;
  WinCareerLevel();
  EXPECT_EQ(Data().Career_Current_Level, 10);
  EXPECT_EQ(LevelSystemStatics::Career_Level_No, 9);
  EXPECT_TRUE(Shown("Panels/LevelCompleteScreen/Next"));

  Hud().OnNext();
  EXPECT_TRUE(Shown("Panels/LoadingPanel"));
  EXPECT_TRUE(Hud().IsCallPending("OnNextPressed"));
  Hud().OnNextPressed();  // what the pending call does 3 s later
  EXPECT_EQ(LevelSystemStatics::Career_Level_No, 10);
  EXPECT_EQ(Data().Career_Current_Level, 10);
  EXPECT_EQ(SaveSystem::LoadGameData()->Career_Current_Level, 10);
}

TEST_F(GameplayScene, NextNeverLowersTheFrontier) {
  Load(3);
  Data().Career_Current_Level = 7;
  WinCareerLevel();
  Hud().OnNextPressed();
  EXPECT_EQ(LevelSystemStatics::Career_Level_No, 4);
  EXPECT_EQ(SaveSystem::LoadGameData()->Career_Current_Level, 7);
}

// The scene's career levels end at level 10, as does the ten-button panel; with its content cut
// short after level 1, the career ends there.
TEST_F(GameplayScene, NextFromTheLastLevelWithContentLeadsToTheMenu) {
  for (int last : {1, 10}) {
    SCOPED_TRACE(last);
    Load(last);
    if (last == 1) Level().Career_GameLevel.resize(1);
    Data().Career_Current_Level = last;
    WinCareerLevel();
    EXPECT_EQ(Data().Career_Current_Level, last) << "no frontier beyond the last level with content";
    EXPECT_FALSE(Shown("Panels/LevelCompleteScreen/Next"));
    Hud().OnNextPressed();
    EXPECT_EQ(SaveSystem::LoadGameData()->Career_Current_Level, last);
    EXPECT_EQ(LevelSystemStatics::Career_Level_No, last);
    RunUntilScene("MenuScene");
    EXPECT_EQ(Rt().ActiveScene()->Name(), "MenuScene");
  }
}

TEST_F(GameplayScene, OpenWorldFrontierRisesOnlyToLevelsWithContent) {
  LevelSystemStatics::OpenWorld_Level_No = 9;
  Load(1);
  GameManager::Instance->Game_Mode = GameMode::OpenWorld;
  GiveOpenWorldContent(10);
  Data().Open_Current_Level = 9;
  Frames(2);
  EXPECT_EQ(Cash(), 0) << "open-world levels are not won by the kill count";
  Hud().LevelComplete();
  EXPECT_EQ(Data().Open_Current_Level, 10);
  EXPECT_EQ(LevelSystemStatics::OpenWorld_Level_No, 10);
  EXPECT_EQ(Cash(), 1000);
  // Level 10 closes the series: level 1 comes next, and the frontier stays.
  Hud().LevelComplete();
  EXPECT_EQ(Data().Open_Current_Level, 10);
  EXPECT_EQ(LevelSystemStatics::OpenWorld_Level_No, 1);
  // Replaying behind the frontier goes on level by level without lowering it.
  LevelSystemStatics::OpenWorld_Level_No = 3;
  Hud().LevelComplete();
  EXPECT_EQ(Data().Open_Current_Level, 10);
  EXPECT_EQ(LevelSystemStatics::OpenWorld_Level_No, 4);
}

TEST_F(GameplayScene, OpenWorldNumberPastTheListPlaysLevelOne) {
  LevelSystemStatics::OpenWorld_Level_No = 11;
  Load(1);
  GameManager::Instance->Game_Mode = GameMode::OpenWorld;
  Frames(1);
  EXPECT_EQ(Level().Level_No, 1);
  EXPECT_EQ(LevelSystemStatics::OpenWorld_Level_No, 1);
  EXPECT_TRUE(Shown("Levels/Open1"));
  EXPECT_FALSE(Shown("Levels/Career1"));
  // Placed at the start; the hero's body then settles onto the ground.
  Vec3 hero = Find("Hero0")->GetTransform().Position(),
       start = Find("Levels/Open1/Route/PlayerStart")->GetTransform().Position();
  EXPECT_NEAR(Distance(hero, start), 0, 0.02f);
  EXPECT_EQ(Constants::totalEnemies, 0);
  EXPECT_FALSE(Shown("Panels/LevelCompleteScreen"));
}

// The result jingles are heard out before all audio pauses, in real time; the level's own loops
// stop at once.
TEST_F(GameplayScene, ResultJinglesPlayBeforeTheAudioPauses) {
  struct Case {
    const char* what;
    const char* jingle;
    void (GameSystem::*end)();
  };
  const Case cases[] = {{"won", "Sounds/Complete", &GameSystem::LevelComplete},
                        {"lost", "Sounds/Fail", &GameSystem::LevelFailed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(1);
    Frames(1);
    AudioSource& music = *Get<AudioSource>("Sounds/Gameplay");
    AudioSource& jingle = *Get<AudioSource>(c.jingle);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(AudioListener::Pause());
    (Hud().*c.end)();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(jingle.IsPlaying());
    float length = LoadAudioClip(jingle.clip)->Length();
    ASSERT_GT(length, 0.3f);
    Time::SetTimeScale(0.001f);  // a slowed game still hears the jingle out in real time
    double end = Time::Realtime() + length - 0.1;
    while (Time::Realtime() < end) Frames(1);
    EXPECT_FALSE(AudioListener::Pause());
    end = Time::Realtime() + 0.2;
    while (Time::Realtime() < end) Frames(1);
    EXPECT_TRUE(AudioListener::Pause());
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
  }
}

TEST_F(GameplayScene, PauseSlowsTheCountdownAThousandfold) {
  Load(1);
  Level().Career_GameLevel[0].Timer = 10;
  Frames(1);
  Hud().Paused();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.001f);
  EXPECT_TRUE(Shown("Panels/PauseScreen"));
  EXPECT_TRUE(AudioListener::Pause());
  auto runRealSeconds = [&](double seconds) {
    double end = Time::Realtime() + seconds;
    while (Time::Realtime() < end) Rt().Frame(1.0 / 3.0);
  };
  runRealSeconds(9900);
  EXPECT_FALSE(Shown("Panels/LevelFailText"));
  runRealSeconds(200);
  EXPECT_TRUE(Shown("Panels/LevelFailText"));
}

TEST_F(GameplayScene, ResumeUnpausesAudioOnlyWhenMusicIsOn) {
  struct Case {
    int music;
    bool pausedAfterResume;
  };
  for (Case c : {Case{0, false}, Case{1, true}}) {
    Restart();
    Settings::SetInt("music", c.music);
    AudioListener::SetPause(true);  // as the menu left it
    Load(1);
    Frames(1);
    EXPECT_EQ(AudioListener::Pause(), c.pausedAfterResume) << "start, music " << c.music;
    Hud().Paused();
    Hud().OnResumePressed();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("Panels/PauseScreen"));
    EXPECT_EQ(AudioListener::Pause(), c.pausedAfterResume) << "resume, music " << c.music;
  }
}

TEST_F(GameplayScene, TimeUpFailsTheLevelAfterSevenSeconds) {
  Settings::SetInt("TotalCash", 40);
  Load(1);
  Frames(1);
  // The hero outlasts the thugs' blows: a fall would end the level, and its countdown, first.
  KitHealth& hero = *Get<KitHealth>("Hero0");
  hero.maxHealth = hero.currentHealth = 1e9f;
  RunFor(59);
  EXPECT_FALSE(Shown("Panels/LevelFailText"));
  RunFor(2.1);
  EXPECT_EQ(Get<Text>("GameScreen/GameplayUI/TimerText")->text, "00:00");
  EXPECT_TRUE(Shown("Panels/LevelFailText"));
  EXPECT_TRUE(Log::CapturedContains("Level Failed///////////////"));
  RunFor(3);
  EXPECT_FALSE(Shown("Panels/LevelFailText"));
  EXPECT_TRUE(Shown("Panels/LoadingPanel"));
  RunFor(4);
  EXPECT_TRUE(Shown("Panels/LevelFailedScreen"));
  EXPECT_FALSE(Shown("Panels/LoadingPanel"));
  EXPECT_FALSE(Get<Canvas>("TouchControls")->Enabled());
  EXPECT_EQ(Find("Hero0"), nullptr) << "the hero is destroyed";
  EXPECT_EQ(Cash(), 40);
  EXPECT_FALSE(SaveSystem::LoadGameData());
  // A second failure repeats on the destroyed hero without faults.
  Log::ClearCaptured();
  Hud().LevelFailed();
  for (const LogLine& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(GameplayScene, HomeWaitsBehindTheLoadingPanel) {
  Load(1);
  Frames(1);
  Hud().GotoHome();
  EXPECT_TRUE(Shown("Panels/LoadingPanel"));
  EXPECT_FALSE(Get<Canvas>("TouchControls")->Enabled());
  RunFor(2.9);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "Gameplay");
  RunFor(0.2);
  RunUntilScene("MenuScene");
  EXPECT_EQ(Rt().ActiveScene()->Name(), "MenuScene");
}
