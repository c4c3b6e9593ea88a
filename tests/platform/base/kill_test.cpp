// A child process writes in a loop and is killed with SIGKILL at a random moment; whatever it had
// confirmed must be there afterwards, and nothing may be torn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "tests/platform/base/temp_folder.h"
#include "tests/support/kill_while_writing.h"

namespace {
constexpr int kRounds = 150;

// Called only after a write reported success, so the parent never hears of a value that was not
// accepted. A failed or short write ends the child with code 2.
void Confirm(int confirmFd, int value) {
  if (write(confirmFd, &value, sizeof value) != sizeof value) _exit(2);
}

// A file whose every byte depends on the value, so a torn or mixed file cannot pass for whole.
std::string Payload(int value) {
  std::string text;
  // Value 1 gives "31;32;" up to "70;" and value 2 starts at "62;", so the number at each position
  // differs between neighbouring values.
  for (int i = 0; i < 40; ++i) text += std::to_string(value * 31 + i) + ";";
  return text;
}

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Kept apart from the generator so that a failing round can print it.
    seed = std::random_device{}();
    random.seed(seed);
  }
  TempFolder folder;
  unsigned seed = 0;
  std::mt19937 random;
};
}  // namespace

TEST_F(KillTest, StoreKeepsEveryConfirmedWrite) {
  const auto file = folder / "settings.db";
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
    int confirmed = KillWhileWriting(
        [&](int confirmFd) {
          SettingsStore store(file);
          // Continues from what the previous round left in the file, so the counter grows across
          // all rounds.
          for (int value = store.GetInt("counter") + 1;; ++value)
            if (store.SetInt("counter", value)) Confirm(confirmFd, value);
        },
        random);
    ASSERT_GT(confirmed, 0);
    Log::ClearCaptured();
    SettingsStore store(file);
    int stored = store.GetInt("counter");
    // The kill can land after the write but before its confirmation, so one value more than
    // confirmed is also right.
    ASSERT_TRUE(stored == confirmed || stored == confirmed + 1)
        << stored << " after confirming " << confirmed;
    ASSERT_FALSE(Log::CapturedContains(".corrupt"));
  }
}

TEST_F(KillTest, AtomicRewriteLeavesTheOldOrTheNewFileWhole) {
  Files::SetDataFolder(folder.path());
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
    int confirmed = KillWhileWriting(
        [&](int confirmFd) {
          int value = 0;
          // The first number is the value times 31, so a file starting with "93;" resumes from 3.
          if (std::optional<std::string> old = Files::ReadAll("progress", 4096))
            value = std::stoi(old->substr(0, old->find(';'))) / 31;
          for (++value;; ++value)
            if (Files::WriteAtomically("progress", Payload(value))) Confirm(confirmFd, value);
        },
        random);
    ASSERT_GT(confirmed, 0);
    // A kill before the rename can leave a temporary file, which would spoil the count of one
    // entry below.
    Files::RemoveLeftoverTemporaries();
    std::optional<std::string> content = Files::ReadAll("progress", 4096);
    ASSERT_TRUE(content);
    ASSERT_TRUE(*content == Payload(confirmed) || *content == Payload(confirmed + 1))
        << "after confirming " << confirmed << ": " << *content;
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  }
  Files::SetDataFolder({});
}
