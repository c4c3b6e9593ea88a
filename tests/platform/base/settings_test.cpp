#include "platform/base/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "platform/base/log.h"
#include "tests/platform/base/temp_folder.h"

namespace fs = std::filesystem;

namespace {
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
size_t ErrorLinesContaining(std::string_view fragment) {
  size_t count = 0;
  for (const LogLine& line : Log::Captured())
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) ++count;
  return count;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }
  TempFolder folder;
  fs::path file = folder / "settings.db";
};
}  // namespace

TEST_F(SettingsStoreTest, FreshStoreAnswersDefaults) {
  SettingsStore store(file);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("TotalCash"), 0);
  EXPECT_EQ(store.GetInt("TotalReward", 100), 100);
  EXPECT_FALSE(store.HasKey("music"));
  EXPECT_EQ(store.GetString("DailyReward", "unset"), "unset");
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SettingsStoreTest, ValuesRoundTripAndKeepTheirKind) {
  SettingsStore store(file);
  for (int value : {0, 1, -1, 1000, INT_MIN, INT_MAX}) {
    ASSERT_TRUE(store.SetInt("TotalCash", value));
    EXPECT_EQ(store.GetInt("TotalCash", 7), value);
  }
  for (std::string text :
       {std::string(), std::string("false"), std::string("caf\xc3\xa9"), std::string("a\0b", 3)}) {
    ASSERT_TRUE(store.SetString("DailyReward", text));
    EXPECT_EQ(store.GetString("DailyReward", "x"), text);
  }
  // A key holds one kind at a time; reading the other kind answers the default.
  EXPECT_EQ(store.GetInt("DailyReward", 5), 5);
  store.SetInt("DailyReward", 3);
  EXPECT_EQ(store.GetString("DailyReward", "none"), "none");
  EXPECT_EQ(store.GetInt("DailyReward"), 3);

  ASSERT_TRUE(store.DeleteKey("DailyReward"));
  EXPECT_FALSE(store.HasKey("DailyReward"));
  EXPECT_TRUE(store.DeleteKey("never-written"));
}

TEST_F(SettingsStoreTest, KeysAreCaseSensitiveAndStoredVerbatim) {
  SettingsStore store(file);
  const std::string hostile = "x'); DROP TABLE settings; --";
  const std::string withNul("P\0card", 6);
  store.SetInt("Hat1", 1);
  store.SetInt("hat1", 2);
  store.SetInt(hostile, 3);
  store.SetInt(withNul, 4);
  store.SetInt("P", 5);
  EXPECT_EQ(store.GetInt("Hat1"), 1);
  EXPECT_EQ(store.GetInt("hat1"), 2);
  EXPECT_FALSE(store.HasKey("HAT1"));
  EXPECT_EQ(store.GetInt(hostile), 3);
  EXPECT_EQ(store.GetInt(withNul), 4);
  EXPECT_EQ(store.GetInt("P"), 5);
  EXPECT_FALSE(store.HasKey("x"));
}

TEST_F(SettingsStoreTest, ValuesSurviveReopening) {
  {
    SettingsStore store(file);
    store.SetInt("TotalCash", 1250);
    store.SetString("DailyReward", "false");
  }
  SettingsStore again(file);
  EXPECT_EQ(again.GetInt("TotalCash"), 1250);
  EXPECT_EQ(again.GetString("DailyReward"), "false");
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreGoesOn) {
  std::string realDatabase;
  {
    SettingsStore store(file);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  for (const char* sidecar : {"-wal", "-shm"}) fs::remove(fs::path(file.string() + sidecar));
  realDatabase = ReadBytes(file);
  ASSERT_GT(realDatabase.size(), 8192u);
  std::string damagedPages = realDatabase;
  for (size_t i = 4096 + 8; i < 8192; ++i) damagedPages[i] = static_cast<char>(0xA5);

  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c :
       {Case{"random bytes", std::string(3000, '\x5a')}, Case{"a header only", realDatabase.substr(0, 100)},
        Case{"a damaged page", damagedPages}}) {
    SCOPED_TRACE(c.name);
    Log::ClearCaptured();
    fs::remove(fs::path(file.string() + ".corrupt"));
    WriteBytes(file, c.bytes);
    {
      SettingsStore store(file);
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_EQ(ErrorLinesContaining(".corrupt"), 1u);
      EXPECT_EQ(Log::Captured().size(), 1u);
      EXPECT_EQ(ReadBytes(file.string() + ".corrupt"), c.bytes);
      EXPECT_FALSE(store.HasKey("key1"));
      EXPECT_TRUE(store.SetInt("TotalCash", 9));
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("TotalCash"), 9);
  }
}

TEST_F(SettingsStoreTest, UnusableFolderFallsBackToMemory) {
  WriteBytes(folder / "not-a-folder", "x");
  SettingsStore store(folder / "not-a-folder" / "settings.db");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_GE(ErrorLinesContaining("in memory"), 1u);
  EXPECT_TRUE(store.SetInt("TotalCash", 3));
  EXPECT_EQ(store.GetInt("TotalCash"), 3);
}

TEST_F(SettingsStoreTest, FacadeWithoutAStoreLogsAndAnswersDefaults) {
  Settings::Use(nullptr);
  EXPECT_EQ(Settings::GetInt("TotalReward", 100), 100);
  Settings::SetInt("TotalCash", 5);
  EXPECT_FALSE(Settings::HasKey("TotalCash"));
  EXPECT_EQ(Settings::GetString("DailyReward", "d"), "d");
  EXPECT_EQ(ErrorLinesContaining("no store in use"), 4u);

  SettingsStore store(file);
  Settings::Use(&store);
  EXPECT_EQ(Settings::Current(), &store);
  Settings::SetInt("TotalCash", 5);
  Settings::SetString("DailyReward", "false");
  EXPECT_EQ(store.GetInt("TotalCash"), 5);
  EXPECT_EQ(Settings::GetString("DailyReward"), "false");
  Settings::DeleteKey("TotalCash");
  EXPECT_FALSE(Settings::HasKey("TotalCash"));
  Settings::Use(nullptr);
}
