// SaveSystem: writes a GData's progress to the save file "GameData.fun" in the data folder and reads
// it back, in the layout of progress/save_file_format.h.
//
// Writing replaces the file atomically (temporary file, flush, rename, flush of the folder), so a
// crash or a full disk during a save leaves the previous save whole. Reading refuses anything but
// our one record and logs one error line naming the file and the problem.
#pragma once

#include <optional>
#include <string_view>

#include "progress/new_game_data.h"

class GData;

class SaveSystem {
 public:
  static constexpr std::string_view kFileName = "GameData.fun";

  // Builds a NewGameData from `data` and replaces the save file with it. False, with one error
  // line and the old file kept, when the file could not be written.
  static bool GameData(const GData& data);
  // The record in the save file; none when there is no file ("File Path Doest not Exist" and the
  // path are logged) or it cannot be read or is not our record (one error line).
  static std::optional<NewGameData> LoadGameData();
};
