/*
 * Runs the settings store on real files in a temporary folder, then the static facade that
 * forwards to whichever store is in use. The fixture supplies an empty folder and an emptied log
 * capture, so counts of log lines belong to one test. The damage tests build a real database,
 * close it, alter its bytes and open a store on the result. Stores are closed by leaving a scope,
 * and that must happen before the file is rewritten or its saved values are checked.
 */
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
// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a store opens it. Truncating drops the tail of a longer earlier file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
// Counts error lines only. An empty fragment is found in any text, so it counts all captured
// errors.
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
  // Must stay declared after `folder`, since members are initialised in that order and this path
  // is built from it.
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
  // The default passed below, 7, is not among these values, so a value that was lost cannot pass
  // for one that was read.
  for (int value : {0, 1, -1, 1000, INT_MIN, INT_MAX}) {
    ASSERT_TRUE(store.SetInt("TotalCash", value));
    EXPECT_EQ(store.GetInt("TotalCash", 7), value);
  }
  // An empty text must differ from a missing key, which would answer "x". The explicit length 3
  // keeps the zero byte inside "a\0b", where a plain literal would end after "a".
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
  // Six bytes with a zero after the P. A key cut at the zero would become "P", and the 5 stored
  // under that key below would replace this one's 4.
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

// A real store of 300 texts and TotalCash 1234, closed so that no log stands beside it.
std::string RealDatabase(const fs::path& file) {
  {
    SettingsStore store(file);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    store.SetInt("TotalCash", 1234);
  }
  // A leftover log would take part in the next opening and, if not empty, keep a shortened file
  // from being judged by its length. Removing a file that does not exist is no error.
  for (const char* sidecar : {"-wal", "-shm"}) fs::remove(fs::path(file.string() + sidecar));
  return ReadBytes(file);
}

TEST_F(SettingsStoreTest, DamagedFilesAreMovedAsideNumberedAndAFreshStoreGoesOn) {
  const std::string realDatabase = RealDatabase(file);
  ASSERT_GT(realDatabase.size(), 8192u);
  std::string damagedPages = realDatabase;
  // Overwrites bytes 4104 to 8191. The database header and the file's length stay intact, so
  // neither can give the damage away.
  for (size_t i = 4096 + 8; i < 8192; ++i) damagedPages[i] = static_cast<char>(0xA5);

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"random bytes", std::string(3000, '\x5a'), "not a database"},
      {"a header only", realDatabase.substr(0, 100), "shorter than its"},
      {"a damaged page", damagedPages, ""},
      // Cut short by one byte, SQLite opens it without a word and reads old pages.
      {"one byte short", realDatabase.substr(0, realDatabase.size() - 1), "shorter than its"},
      {"cut to one byte", realDatabase.substr(0, 1), "shorter than a database header"},
  };
  int copy = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCaptured();
    WriteBytes(file, c.bytes);
    // The number goes up with each case, from .corrupt-1 to .corrupt-5, because the copies already
    // there must not be overwritten.
    fs::path aside = file.string() + ".corrupt-" + std::to_string(++copy);
    {
      SettingsStore store(file);
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_EQ(store.MovedAsideTo(), aside);
      ASSERT_EQ(Log::Captured().size(), 1u);
      EXPECT_EQ(ErrorLinesContaining(aside.string()), 1u);
      // The damaged page has an empty reason, which any error line satisfies: its wording is left
      // open.
      EXPECT_EQ(ErrorLinesContaining(c.reason), 1u) << Log::Captured()[0].text;
      EXPECT_EQ(ReadBytes(aside), c.bytes);
      EXPECT_FALSE(store.HasKey("key1"));
      EXPECT_EQ(store.GetInt("TotalCash", 7), 7);  // the run starts from the defaults
      EXPECT_TRUE(store.SetInt("TotalCash", 9));
    }
    // Reading 9 here shows that the replacement store was written to disk and not just held in
    // memory.
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("TotalCash"), 9);
  }
  // Every earlier copy is still there as it was moved.
  for (int n = 1; n <= copy; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ReadBytes(file.string() + ".corrupt-" + std::to_string(n)), cases[n - 1].bytes);
  }
}

TEST_F(SettingsStoreTest, AShortFileWithItsLogBesideItIsNotJudgedByItsLength) {
  std::string realDatabase = RealDatabase(file);
  // The log holds pages the file has not taken in yet; the file's length says nothing then.
  WriteBytes(file.string() + "-wal", "");
  WriteBytes(file, realDatabase.substr(0, realDatabase.size() - 1));
  {
    SettingsStore emptyLog(file);
    EXPECT_FALSE(emptyLog.MovedAsideTo().empty()) << "an empty log does not excuse a short file";
  }
  // Frees the first number again, so the last check can tell whether the second opening moved
  // anything. The short file is written anew because the first opening moved it away.
  fs::remove(file.string() + ".corrupt-1");
  WriteBytes(file, realDatabase.substr(0, realDatabase.size() - 1));
  WriteBytes(file.string() + "-wal", std::string(64, '\x01'));
  SettingsStore withLog(file);
  EXPECT_TRUE(withLog.MovedAsideTo().empty());
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
}

TEST_F(SettingsStoreTest, UnusableFolderFallsBackToMemory) {
  // A plain file stands where the folder should be, so no database can be created below it.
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
  // One line for each of the four calls above, the write included.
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
  // The facade holds a pointer to this test's local store, so it must be cleared before the store
  // is destroyed.
  Settings::Use(nullptr);
}
