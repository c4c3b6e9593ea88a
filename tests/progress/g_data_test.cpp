/*
 * Checks how GData carries seven progress values through a binary save file and back, and what it
 * does with missing, damaged or out-of-range data. A test spawns GData from scene data, calls its
 * load or save, and then compares the values, the raw file bytes and the captured log lines.
 * Restart begins a new run while the file in dataDir stays, so a save can be read by a fresh
 * GData. SaveValues takes its numbers in the record's order: both level limits, both current
 * levels, coins, gems, player.
 */
#include "progress/g_data.h"

#include <climits>
#include <fstream>
#include <iterator>

#include "progress/game_manager.h"
#include "progress/save_file_format.h"
#include "progress/save_system.h"
#include "tests/progress/save_values.h"
#include "tests/support/runtime_fixture.h"

namespace {

class GDataTest : public RuntimeTest {
 protected:
  // extraFields is pasted into the component's JSON right after its type, so it must be empty or
  // begin with a comma, as in , "Coins": 12.
  GData& Spawn(const std::string& extraFields = "") {
    LoadScene(R"({"objects": [{"name": "Data", "components": [{"type": "GData")" + extraFields + "}]}]}");
    return *Get<GData>("Data");
  }
  std::filesystem::path SaveFile() const { return dataDir / "GameData.fun"; }
  std::string SaveBytes() const {
    // Binary mode keeps every byte as it is on disk. If the file can't be opened the result is an
    // empty string.
    std::ifstream in(SaveFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
  // are written before a following load reads them.
  void PutSaveBytes(const std::string& bytes) { std::ofstream(SaveFile(), std::ios::binary) << bytes; }
  // Copies the saved values into one record, so a single comparison covers all seven.
  static NewGameData Values(const GData& d) { return NewGameData(d); }
  static size_t ErrorLines() {
    size_t n = 0;
    for (const LogLine& line : Log::Captured()) n += line.level == LogLevel::Error;
    return n;
  }
};
}  // namespace

TEST_F(GDataTest, FreshInstallShowsLevelOneAndWritesNoFile) {
  GData& data = Spawn();
  EXPECT_EQ(GData::Instance.Get(), &data);
  EXPECT_EQ(data.Career_Current_Level, 1);
  EXPECT_EQ(data.Open_Current_Level, 1);
  data.LoadGameData();
  // The text must match the logged message letter for letter, including its spelling.
  EXPECT_TRUE(Log::CapturedContains("File Path Doest not Exist" + SaveFile().string()));
  EXPECT_EQ(ErrorLines(), 0u) << "a save that does not exist yet is expected on a first start";
  EXPECT_EQ(Values(data), SaveValues(10, 10, 1, 1, 0, 0, 0));
  // Running frames must not create the file either; a save happens only on request.
  Frames(2);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(GDataTest, LoadsAnIndependentWritersMidGameSave) {
  // These bytes come from a stored file and not from Encode, so a mistake shared by the encoder
  // and the decoder would show up here.
  std::filesystem::copy_file(std::filesystem::path(SOURCE_DIR) / "tests/data/save/midgame.fun", SaveFile());
  GData& data = Spawn();
  data.LoadGameData();
  EXPECT_EQ(Values(data), SaveValues(10, 10, 4, 7, 0, 0, 0));
  EXPECT_TRUE(Log::CapturedContains("Your Career_Game Level is 7"));
}

TEST_F(GDataTest, SavesTheSevenValuesUnderTheirOwnNamesAndLoadsThemBack) {
  GData& data = Spawn();
  // The extremes and negative numbers check that the full signed 32-bit range survives the file.
  data.OpenWorld_Level = INT_MIN;
  data.Career_Level = INT_MAX;
  data.Open_Current_Level = -1;
  data.Career_Current_Level = 7;
  data.Coins = 0;
  data.Gems = -1000;
  data.Current_Player = 3;
  data.SavaGameData();
  EXPECT_TRUE(Log::CapturedContains("Your Game data is saved"));
  // Distinct values in the record's order pin the link by name, not by position in GData.
  EXPECT_EQ(SaveBytes(), SaveFileFormat::Encode(SaveValues(INT_MIN, INT_MAX, -1, 7, 0, -1000, 3)));

  Restart();
  // The reader gives exactly what the file holds; GData then keeps only what the game can use.
  std::optional<NewGameData> read = SaveSystem::LoadGameData();
  // Stops the test if nothing was read, because the next line dereferences the result.
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, SaveValues(INT_MIN, INT_MAX, -1, 7, 0, -1000, 3));
  GData& next = Spawn();
  next.LoadGameData();
  // Loading lifts OpenWorld_Level from INT_MIN to 1 and Open_Current_Level from -1 to 1. Gems stay
  // at -1000, as they have no lower bound.
  EXPECT_EQ(Values(next), SaveValues(1, INT_MAX, 1, 7, 0, -1000, 3));
  EXPECT_TRUE(Log::CapturedContains("Your Career_Game Level is 7"));
}

TEST_F(GDataTest, LoadedValuesOutOfRangeAreBroughtIntoRangeWithOneLine) {
  struct Case {
    NewGameData saved;
    NewGameData kept;
    const char* logged;  // nullptr: nothing out of range, nothing said
  };
  // Current levels must lie between 1 and their own limit: with limits 5 and 8, levels 6 and 9
  // become 5 and 8. In the last case the limit itself is raised from 0 to 1 first, and level 4 is
  // then cut to that corrected limit.
  const Case cases[] = {
      {SaveValues(10, 10, 10, 10, 5, 6, 0), SaveValues(10, 10, 10, 10, 5, 6, 0), nullptr},
      {SaveValues(10, 10, 0, -3, 0, 0, 0), SaveValues(10, 10, 1, 1, 0, 0, 0),
       "Open_Current_Level 0 -> 1, Career_Current_Level -3 -> 1"},
      {SaveValues(5, 8, 6, 9, 0, 0, 0), SaveValues(5, 8, 5, 8, 0, 0, 0), "Open_Current_Level 6 -> 5"},
      {SaveValues(10, 10, 2, 2, 0, 0, -1), SaveValues(10, 10, 2, 2, 0, 0, 0), "Current_Player -1 -> 0"},
      {SaveValues(0, 10, 4, 2, 0, 0, 0), SaveValues(1, 10, 1, 2, 0, 0, 0), "OpenWorld_Level 0 -> 1"},
  };
  for (const Case& c : cases) {
    // The first GData survives scene loads and removes later ones, so each case needs a new run to
    // get its own instance.
    Restart();
    PutSaveBytes(SaveFileFormat::Encode(c.saved));
    GData& data = Spawn();
    Log::ClearCaptured();
    data.LoadGameData();
    EXPECT_EQ(Values(data), c.kept);
    size_t warnings = 0;
    for (const LogLine& line : Log::Captured()) warnings += line.level == LogLevel::Warning;
    // All corrections of one load share a single warning, however many values were changed.
    EXPECT_EQ(warnings, c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_TRUE(Log::CapturedContains(c.logged)) << c.logged;
    }
  }
}

TEST_F(GDataTest, ChaneDataSavesOpenWorldLevelThreeAndKeepsTheRest) {
  GData& data = Spawn(R"(, "Career_Current_Level": 6, "Coins": 12, "Current_Player": 2)");
  data.ChaneData();
  Restart();
  // The game mode decides which level the load reports. With OpenWorld it is Open_Current_Level,
  // 3, and not the career level, 6.
  LoadScene(
      R"({"objects": [{"name": "Mode", "components": [{"type": "GameManager", "Game_Mode": "OpenWorld"}]}]})");
  GData& next = Spawn();
  next.LoadGameData();
  EXPECT_EQ(Values(next), SaveValues(10, 10, 3, 6, 12, 0, 2));
  EXPECT_TRUE(Log::CapturedContains("Your OpenWorld_Game Level is 3"));
}

TEST_F(GDataTest, BadFilesYieldNoneAndKeepTheCurrentValues) {
  const std::string good = SaveFileFormat::Encode(SaveValues(10, 10, 4, 9, 1, 2, 3));
  std::string otherClass = good;
  // Both names have 11 characters, so only the class name differs and every other byte of the file
  // keeps its place.
  otherClass.replace(otherClass.find("NewGameData"), 11, "OldGameData");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"another class", otherClass},
                        {"truncated", good.substr(0, good.size() - 5)},
                        {"random bytes", "\x8f\x01 this is not a save file at all \x00\xff"},
                        {"trailing garbage", good + "\x0b"},
                        {"oversized", std::string(64 * 1024, '\0')}};
  // One GData is used for all the files. Its career level 5 differs from the 9 in the good save,
  // so even a partly applied load would be noticed.
  GData& data = Spawn(R"(, "Career_Current_Level": 5)");
  for (const Case& c : cases) {
    PutSaveBytes(c.bytes);
    Log::ClearCaptured();
    data.LoadGameData();
    EXPECT_EQ(Values(data), SaveValues(10, 10, 1, 5, 0, 0, 0)) << c.name;
    // One error per file, and it has to name the save file.
    EXPECT_EQ(ErrorLines(), 1u) << c.name;
    EXPECT_TRUE(Log::CapturedContains("GameData.fun")) << c.name;
  }
}

TEST_F(GDataTest, LeftoversAreClearedAndAFailedSaveClaimsNothing) {
  GData& data = Spawn(R"(, "Career_Current_Level": 4)");
  // A temporary file that a crash left mid-save is cleared before the first load of a run.
  std::ofstream(dataDir / ".tmp-GameData.fun-crashed") << "torn";
  data.LoadGameData();
  EXPECT_FALSE(std::filesystem::exists(dataDir / ".tmp-GameData.fun-crashed"));

  // The save file's place is taken by a folder, so the final rename fails.
  std::filesystem::create_directories(SaveFile() / "inside");
  Log::ClearCaptured();
  data.SavaGameData();
  EXPECT_FALSE(Log::CapturedContains("Your Game data is saved"));
  EXPECT_EQ(ErrorLines(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(SaveFile() / "inside"));
  // rfind with position 0 asks whether the name starts with ".tmp-"; a result of 0 would mean that
  // the failed save left its temporary file behind.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir))
    EXPECT_NE(entry.path().filename().string().rfind(".tmp-", 0), 0u) << entry.path();
}

TEST_F(GDataTest, FirstInstanceSurvivesLoadsAndLaterOnesGo) {
  GData& first = Spawn(R"(, "Career_Current_Level": 8)");
  // A duplicate with ResetOldData still resets and saves with its own values before it goes.
  LoadScene(R"({"objects": [{"name": "Later", "components": [{"type": "GData", "ResetOldData": true,
      "Career_Current_Level": 5, "Coins": 9}]}]})");
  Frames(1);
  EXPECT_EQ(GData::Instance.Get(), &first);
  EXPECT_EQ(Find("Later"), nullptr);
  ASSERT_NE(Find("Data"), nullptr);
  EXPECT_EQ(first.Career_Current_Level, 8);
  // The file holds the reset values of the duplicate: career level 1 instead of its 5, coins 0
  // instead of 9. The first instance's level 8 is neither changed nor saved.
  EXPECT_EQ(SaveBytes(), SaveFileFormat::Encode(SaveValues(10, 10, 1, 1, 0, 0, 0)));
}
