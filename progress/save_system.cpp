#include "progress/save_system.h"

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/per_run.h"
#include "progress/g_data.h"
#include "progress/save_file_format.h"

namespace {
constexpr std::string_view kTag = "SaveSystem";

// Temporary files of a save that a crash interrupted are cleared once per run, before the first load.
struct RunState {
  bool leftoversCleared = false;
};
PerRunValues<RunState> runState;
}  // namespace

NewGameData::NewGameData(const GData& data)
    : OpenWorld_Level(data.OpenWorld_Level),
      Career_Level(data.Career_Level),
      Open_Current_Level(data.Open_Current_Level),
      Career_Current_Level(data.Career_Current_Level),
      Coins(data.Coins),
      Gems(data.Gems),
      Current_Player(data.Current_Player) {}

bool SaveSystem::GameData(const GData& data) {
  return Files::WriteAtomically(kFileName, SaveFileFormat::Encode(NewGameData(data)));
}

std::optional<NewGameData> SaveSystem::LoadGameData() {
  if (!runState.leftoversCleared) {
    Files::RemoveLeftoverTemporaries();
    runState.leftoversCleared = true;
  }
  std::optional<std::filesystem::path> path = Files::PathOf(kFileName);
  if (!path) return std::nullopt;
  if (!Files::Exists(kFileName)) {
    // Expected until the first save (a fresh install): worth a note, not an error.
    Log::Info(kTag, "File Path Doest not Exist" + path->string());
    return std::nullopt;
  }
  std::optional<std::string> bytes = Files::ReadAll(kFileName, SaveFileFormat::kMaxSaveFileBytes);
  if (!bytes) return std::nullopt;  // Files has said why, naming the file
  Result<NewGameData> decoded = SaveFileFormat::Decode(*bytes);
  if (!decoded) {
    Log::Error(kTag,
               "cannot load " + path->string() + ": " + decoded.Error() + "; progress is kept as it is");
    return std::nullopt;
  }
  return decoded.Optional();
}
