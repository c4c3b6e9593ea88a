/*
 * Checks what saved settings and in-memory selections hold on a fresh install, after limited
 * writes, after a child process ends abruptly, and after a new run. Each test starts with an empty
 * data folder; Restart builds a new runtime over the same folder, which separates values kept on
 * disk from statics that must return to their defaults.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/settings.h"
#include "progress/constants.h"
#include "progress/game_dataa.h"
#include "progress/level_selection_state.h"
#include "progress/progress_keys.h"
#include "tests/support/runtime_fixture.h"

namespace {
class ProgressStore : public RuntimeTest {};
}  // namespace

TEST_F(ProgressStore, FreshInstallReadsTheTableDefaults) {
  EXPECT_EQ(Settings::GetInt(ProgressKeys::TotalCash), 0);
  EXPECT_EQ(GameDataa::GetRewardCoin(), 100);
  EXPECT_EQ(GameDataa::GetwatchVideoreward(), 100);
  EXPECT_EQ(GameDataa::GetCurrentLevel(), 1);
  EXPECT_EQ(GameDataa::GetCurrentMission(), 1);
  EXPECT_EQ(Settings::GetInt(ProgressKeys::SelectedPlayer), 0);
  EXPECT_EQ(Settings::GetInt(ProgressKeys::Music), 0);
  // Music reads as 0 because it is absent, not because 0 was stored: reading a default must not
  // create the key.
  EXPECT_FALSE(Settings::HasKey(ProgressKeys::Music));
  EXPECT_FALSE(Log::CapturedContains("Settings"));
}

TEST_F(ProgressStore, GridAndWalletWritersKeepTheirLimits) {
  struct Case {
    const char* what;
    void (*write)(int);
    int (*read)();
    int value;
    int expected;
  };
  // The grid ends at level 40 and mission 4. A value beyond that is dropped, not clamped: 41
  // leaves 1 at first, and 40 once 40 was stored. The wallet takes a negative value as it is.
  const Case cases[] = {
      {"level 41 is ignored", &GameDataa::SetCurrentLevel, &GameDataa::GetCurrentLevel, 41, 1},
      {"level 40 is stored", &GameDataa::SetCurrentLevel, &GameDataa::GetCurrentLevel, 40, 40},
      {"level 41 leaves 40", &GameDataa::SetCurrentLevel, &GameDataa::GetCurrentLevel, 41, 40},
      {"mission 5 is ignored", &GameDataa::SetCurrentMission, &GameDataa::GetCurrentMission, 5, 1},
      {"mission 4 is stored", &GameDataa::SetCurrentMission, &GameDataa::GetCurrentMission, 4, 4},
      {"a negative wallet is stored", &GameDataa::SetRewardCoin, &GameDataa::GetRewardCoin, -250, -250},
  };
  // In this order, on a fresh install: each ignored write meets the default still in place.
  for (const Case& c : cases) {
    c.write(c.value);
    EXPECT_EQ(c.read(), c.expected) << c.what;
  }
  // Both getters read one stored value, so the -250 written through SetRewardCoin shows here too.
  EXPECT_EQ(GameDataa::GetwatchVideoreward(), -250);
}

TEST_F(ProgressStore, ValuesOutliveAProcessThatNeverClosedTheStore) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A connection must not cross a fork, so the child opens the store file anew.
    SettingsStore store(dataDir / "settings.db");
    // GameDataa writes through the static Settings, so those calls must first be pointed at the
    // child's own store.
    Settings::Use(&store);
    GameDataa::SetRewardCoin(-7);
    GameDataa::SetCurrentLevel(40);
    Settings::SetInt(ProgressKeys::TotalCash, 2500);
    Settings::SetString(ProgressKeys::DailyReward, "false");
    _exit(0);  // no destructor runs: the store is never closed
  }
  int status = 0;
  // The child must have ended before the new runtime reads the file; an exit status of 0 shows it
  // got through its writes.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Restart();
  EXPECT_EQ(GameDataa::GetRewardCoin(), -7);
  EXPECT_EQ(GameDataa::GetCurrentLevel(), 40);
  EXPECT_EQ(Settings::GetInt(ProgressKeys::TotalCash), 2500);
  EXPECT_EQ(Settings::GetString(ProgressKeys::DailyReward), "false");
}

TEST_F(ProgressStore, SelectionStateStartsEachRunAtItsDefaults) {
  // Each value differs from its default, levelComplete being false because its default is true, so
  // a static that Restart missed would show.
  Constants::selectedLevel = 9;
  Constants::selectedMission = 3;
  Constants::selectedCharacter = 2;
  Constants::totalEnemies = 5;
  Constants::enemiesKilled = 4;
  Constants::isEscapeLevel = true;
  Constants::levelComplete = false;
  LevelSystemStatics::Career_Level_No = 7;
  LevelSystemStatics::OpenWorld_Level_No = 3;
  Restart();
  EXPECT_EQ(Constants::selectedLevel, 1);
  EXPECT_EQ(Constants::selectedMission, 1);
  EXPECT_EQ(Constants::selectedCharacter, 0);
  EXPECT_EQ(Constants::totalEnemies, 0);
  EXPECT_EQ(Constants::enemiesKilled, 0);
  EXPECT_FALSE(Constants::isEscapeLevel);
  EXPECT_TRUE(Constants::levelComplete);
  EXPECT_EQ(LevelSystemStatics::Career_Level_No, 1);
  EXPECT_EQ(LevelSystemStatics::OpenWorld_Level_No, 1);
}
