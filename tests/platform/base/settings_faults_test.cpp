// The settings store under faults that are not damage: a file that cannot be opened (an I/O
// error) and writes that fail (a full disk). Nothing is moved aside, nothing saved is lost, and an
// unsaved value is never reported or read back as saved.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "tests/platform/base/faulty_vfs.h"
#include "tests/platform/base/temp_folder.h"

namespace fs = std::filesystem;

namespace {
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SettingsFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFaultyVfs();
    FaultyVfs() = {};
    Log::SetEcho(false);
    Log::ClearCaptured();
    SettingsStore store(file, kFaultyVfs);
    store.SetInt("TotalCash", 1234);
    store.SetString("DailyReward", "false");
  }
  void TearDown() override { FaultyVfs() = {}; }
  TempFolder folder;
  fs::path file = folder / "settings.db";
};

TEST_F(SettingsFaults, AnOpenThatFailsKeepsTheFileAndTheNextStartReadsIt) {
  const std::string before = ReadBytes(file);
  Log::ClearCaptured();
  FaultyVfs().failOpen = true;
  {
    SettingsStore store(file, kFaultyVfs);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsideTo().empty());
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_NE(Log::Captured()[0].text.find("the file is kept as it is"), std::string::npos)
        << Log::Captured()[0].text;
    // The run goes on with a working store of its own.
    EXPECT_EQ(store.GetInt("TotalCash", 5), 5);
    EXPECT_TRUE(store.SetInt("TotalCash", 99));
    EXPECT_EQ(store.GetInt("TotalCash"), 99);
  }
  EXPECT_EQ(ReadBytes(file), before);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();

  FaultyVfs().failOpen = false;
  SettingsStore next(file, kFaultyVfs);
  EXPECT_TRUE(next.IsPersistent());
  EXPECT_EQ(next.GetInt("TotalCash"), 1234);
  EXPECT_EQ(next.GetString("DailyReward"), "false");
}

TEST_F(SettingsFaults, FailedWritesLogOnceAndReadBackTheLastCommittedValue) {
  SettingsStore store(file, kFaultyVfs);
  Log::ClearCaptured();
  FaultyVfs().failWrites = true;
  EXPECT_FALSE(store.SetInt("TotalCash", 2000));
  EXPECT_FALSE(store.SetInt("TotalCash", 3000));
  EXPECT_FALSE(store.SetString("DailyReward", "true"));
  EXPECT_FALSE(store.DeleteKey("DailyReward"));
  EXPECT_EQ(store.GetInt("TotalCash"), 1234);
  EXPECT_EQ(store.GetString("DailyReward"), "false");
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].text.find("cannot store \"TotalCash\""), std::string::npos);

  // Once the disk has room again writes go through, and a new failure is told again.
  FaultyVfs().failWrites = false;
  EXPECT_TRUE(store.SetInt("TotalCash", 4000));
  FaultyVfs().failWrites = true;
  EXPECT_FALSE(store.SetInt("TotalCash", 5000));
  EXPECT_EQ(Log::Captured().size(), 2u);
  FaultyVfs().failWrites = false;
  SettingsStore next(file, kFaultyVfs);
  EXPECT_EQ(next.GetInt("TotalCash"), 4000);
}

// Values written by one run are read by the next, and reading them touches no file.
TEST_F(SettingsFaults, ReadsComeFromMemoryAfterOpening) {
  SettingsStore store(file, kFaultyVfs);
  const int readsAtOpen = FaultyVfs().reads;
  EXPECT_GT(readsAtOpen, 0);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(store.GetInt("TotalCash"), 1234);
    EXPECT_TRUE(store.HasKey("DailyReward"));
    EXPECT_EQ(store.GetString("DailyReward"), "false");
    EXPECT_FALSE(store.HasKey("music"));
  }
  EXPECT_EQ(FaultyVfs().reads, readsAtOpen);
}
}  // namespace
