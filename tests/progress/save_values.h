// The seven saved values as one record, in the save file's member order, for the progress tests.
#pragma once

#include <cstdint>

#include "progress/new_game_data.h"

inline NewGameData SaveValues(int32_t openWorldLevel, int32_t careerLevel, int32_t openCurrent,
                              int32_t careerCurrent, int32_t coins, int32_t gems, int32_t player) {
  NewGameData r;
  r.OpenWorld_Level = openWorldLevel;
  r.Career_Level = careerLevel;
  r.Open_Current_Level = openCurrent;
  r.Career_Current_Level = careerCurrent;
  r.Coins = coins;
  r.Gems = gems;
  r.Current_Player = player;
  return r;
}
