// The record the save file holds: both series' progress and three kept numbers, copied from GData.
#pragma once

#include <cstdint>

class GData;

// The seven numbers of the save file, in the order the file stores them (which differs from the
// order of GData's fields; the names link the two).
struct NewGameData {
  int32_t OpenWorld_Level = 0;
  int32_t Career_Level = 0;
  int32_t Open_Current_Level = 0;
  int32_t Career_Current_Level = 0;
  int32_t Coins = 0;
  int32_t Gems = 0;
  int32_t Current_Player = 0;

  // All zero; the save-file reader fills it.
  NewGameData() = default;
  // Copies the seven same-named fields of `data`.
  explicit NewGameData(const GData& data);

  bool operator==(const NewGameData&) const = default;
};
