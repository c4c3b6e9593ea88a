/*
 * Reads and writes three integers in the settings store, passing a default to each read for a key
 * that was never written. Nothing is cached here, so a getter returns what the store holds at that
 * moment.
 */
#include "progress/game_dataa.h"

#include "platform/base/settings.h"
#include "progress/progress_keys.h"

int GameDataa::GetCurrentMission() {
  return Settings::GetInt(currentMission, ProgressKeys::CurrentMissionDefault);
}
void GameDataa::SetCurrentMission(int value) {
  // Only the upper bound is checked. With a maximum of 4, storing 5 after the last mission leaves
  // the old value in place, while a smaller number replaces a larger one, so a caller that must
  // not lose progress compares first.
  if (value <= ProgressKeys::CurrentMissionMax) Settings::SetInt(currentMission, value);
}
int GameDataa::GetCurrentLevel() { return Settings::GetInt(currentLevel, ProgressKeys::CurrentLevelDefault); }
void GameDataa::SetCurrentLevel(int value) {
  if (value <= ProgressKeys::CurrentLevelMax) Settings::SetInt(currentLevel, value);
}
int GameDataa::GetRewardCoin() { return Settings::GetInt(TotalReward, ProgressKeys::TotalRewardDefault); }
int GameDataa::GetwatchVideoreward() { return GetRewardCoin(); }
void GameDataa::SetRewardCoin(int value) { Settings::SetInt(TotalReward, value); }

void GameDataa::Describe(ClassInfo<GameDataa>& c) {
  c.StaticOp("GetCurrentMission", &GetCurrentMission)
      .StaticOp("SetCurrentMission", &SetCurrentMission)
      .StaticOp("GetCurrentLevel", &GetCurrentLevel)
      .StaticOp("SetCurrentLevel", &SetCurrentLevel)
      .StaticOp("GetRewardCoin", &GetRewardCoin)
      .StaticOp("GetwatchVideoreward", &GetwatchVideoreward)
      .StaticOp("SetRewardCoin", &SetRewardCoin);
}
REGISTER_CLASS(GameDataa);
