// A child saving progress in a loop (the store and the save file) is killed with SIGKILL at random
// moments; the next run must find the last confirmed values or the next ones, never a torn file.
#include <unistd.h>

#include <random>

#include "platform/base/settings.h"
#include "progress/g_data.h"
#include "progress/progress_keys.h"
#include "progress/save_system.h"
#include "tests/support/kill_while_writing.h"
#include "tests/support/runtime_fixture.h"

namespace {
constexpr int kRounds = 150;

class SaveKillTest : public RuntimeTest {
 protected:
  // The child's loop: both writes of a value, then its confirmation on the pipe.
  [[noreturn]] void SaveForever(int confirmFd) {
    Log::SetEcho(false);
    SettingsStore store(dataDir / "settings.db");  // its own connection: none crosses the fork
    GData data;
    for (int value = store.GetInt(ProgressKeys::TotalCash) + 1;; ++value) {
      data.Career_Current_Level = value;
      data.Coins = -value;
      bool saved = SaveSystem::GameData(data);
      if (store.SetInt(ProgressKeys::TotalCash, value) && saved &&
          write(confirmFd, &value, sizeof value) != sizeof value)
        _exit(2);
    }
  }
};
}  // namespace

TEST_F(SaveKillTest, NextRunFindsTheLastConfirmedOrTheNextValues) {
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
    int confirmed = KillWhileWriting([this](int confirmFd) { SaveForever(confirmFd); }, random);
    ASSERT_GT(confirmed, 0);

    Restart();
    // The file as written (GData would bring a level beyond its series into range).
    std::optional<NewGameData> data = SaveSystem::LoadGameData();
    ASSERT_TRUE(data);
    int stored = Settings::GetInt(ProgressKeys::TotalCash);
    ASSERT_TRUE(stored == confirmed || stored == confirmed + 1) << stored << " after " << confirmed;
    ASSERT_TRUE(data->Career_Current_Level == confirmed || data->Career_Current_Level == confirmed + 1)
        << data->Career_Current_Level << " after " << confirmed;
    ASSERT_EQ(data->Coins, -data->Career_Current_Level);
    ASSERT_FALSE(Log::CapturedContains("cannot load"));
  }
}
