#include "progress/g_data.h"

#include <algorithm>
#include <climits>

#include "platform/engine.h"
#include "progress/game_manager.h"
#include "progress/save_system.h"

namespace {
constexpr std::string_view kTag = "GData";
}  // namespace

void GData::OnCreate() {
  if (!Instance) {
    Instance = this;
    KeepAcrossLoads(&GetGameObject());
  } else {
    Destroy(&GetGameObject());
  }
  if (ResetOldData) ResetSavedata();
}

void GData::SavaGameData() {
  // A failed write has logged its own error; claiming the save here would hide it.
  if (SaveSystem::GameData(*this)) Log::Info(kTag, "Your Game data is saved");
}

void GData::LoadGameData() {
  std::optional<NewGameData> record = SaveSystem::LoadGameData();
  if (!record) return;
  // The file is read as it stands; what the game cannot use is brought into range here, once.
  std::string changes;
  auto take = [&](int& field, int value, int lo, int hi, const char* name) {
    int kept = std::clamp(value, lo, hi);
    if (kept != value)
      changes += std::string(changes.empty() ? "" : ", ") + name + " " + std::to_string(value) + " -> " +
                 std::to_string(kept);
    field = kept;
  };
  // A series has at least one level, and its progress lies within its levels.
  take(OpenWorld_Level, record->OpenWorld_Level, 1, INT_MAX, "OpenWorld_Level");
  take(Career_Level, record->Career_Level, 1, INT_MAX, "Career_Level");
  take(Open_Current_Level, record->Open_Current_Level, 1, OpenWorld_Level, "Open_Current_Level");
  take(Career_Current_Level, record->Career_Current_Level, 1, Career_Level, "Career_Current_Level");
  Coins = record->Coins;
  Gems = record->Gems;
  take(Current_Player, record->Current_Player, 0, INT_MAX, "Current_Player");
  if (!changes.empty()) Log::Warning(kTag, "the save file holds values out of range; using " + changes);
  // Without a GameManager yet, the mode is the one a run starts with.
  GameMode mode = GameManager::Instance ? GameManager::Instance->Game_Mode : GameMode::Career;
  if (mode == GameMode::OpenWorld)
    Log::Info(kTag, "Your OpenWorld_Game Level is " + std::to_string(Open_Current_Level));
  else
    Log::Info(kTag, "Your Career_Game Level is " + std::to_string(Career_Current_Level));
}

void GData::TakeResetValues() {
  Open_Current_Level = 1;
  Career_Current_Level = 1;
  Current_Player = 0;
  OpenWorld_Level = 10;
  Career_Level = 10;
  Coins = 0;
  Gems = 0;
}

void GData::ResetSavedata() {
  TakeResetValues();
  SaveSystem::GameData(*this);
}

void GData::ChaneData() {
  Open_Current_Level = 3;
  SaveSystem::GameData(*this);
}

void GData::Describe(ClassInfo<GData>& c) {
  c.Inherit<Behaviour>()
      .Static("Instance", &Instance)
      .Field("OpenWorld_Level", &GData::OpenWorld_Level)
      .Field("Career_Level", &GData::Career_Level)
      .Field("Coins", &GData::Coins)
      .Field("Gems", &GData::Gems)
      .Field("Open_Current_Level", &GData::Open_Current_Level)
      .Field("Career_Current_Level", &GData::Career_Current_Level)
      .Field("Current_Player", &GData::Current_Player)
      .Field("ResetOldData", &GData::ResetOldData)
      .Op("SavaGameData", &GData::SavaGameData)
      .Op("LoadGameData", &GData::LoadGameData)
      .Op("ResetSavedata", &GData::ResetSavedata)
      .Op("ChaneData", &GData::ChaneData);
}
REGISTER_CLASS(GData);
