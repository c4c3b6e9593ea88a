// GameDataa: the accessors of the grid progress ("currentLevel", "currentMission") and of the
// mission-menu wallet ("TotalReward") in the progress store. Static members only; no instance state.
#pragma once

#include <string_view>

#include "platform/reflection.h"
#include "progress/progress_keys.h"

class GameDataa {
 public:
  // The key names.
  static constexpr std::string_view currentLevel = ProgressKeys::CurrentLevel;
  static constexpr std::string_view currentMission = ProgressKeys::CurrentMission;
  static constexpr std::string_view TotalReward = ProgressKeys::TotalReward;

  // Open mission buttons; 1 while never written.
  static int GetCurrentMission();
  // Stores `value` when it is at most 4; larger values are ignored (no write, no message).
  static void SetCurrentMission(int value);
  // Open level buttons of the 40-level grid; 1 while never written.
  static int GetCurrentLevel();
  // Stores `value` when it is at most 40; larger values are ignored.
  static void SetCurrentLevel(int value);
  // The wallet; 100 while never written.
  static int GetRewardCoin();
  // The same read as GetRewardCoin.
  static int GetwatchVideoreward();
  // Stores the wallet as given, negative balances included.
  static void SetRewardCoin(int value);

  static void Describe(ClassInfo<GameDataa>& c);
};
