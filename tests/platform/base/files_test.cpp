/*
 * Exercises the data folder functions on a real temporary directory: where the folder lies, which
 * names are accepted, and what is left after a write succeeds or fails. The fixture points Files
 * at a "data" subfolder, so tests can place files beside it and see whether anything escapes. The
 * folder override, the captured log and the environment are shared by the whole process, so the
 * fixture and EnvironmentVariable set them up and put them back around each test.
 */
#include "platform/base/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "platform/base/log.h"
#include "tests/platform/base/temp_folder.h"

namespace fs = std::filesystem;

namespace {
// Directory iteration has no fixed order, so the names are sorted before they are compared with a
// literal list. The folder must exist, or the iterator throws.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
    Files::SetDataFolder(folder.path() / "data");
  }
  void TearDown() override { Files::SetDataFolder({}); }
  TempFolder folder;
  // Initialised from folder, so it has to stay declared after it.
  fs::path data = folder.path() / "data";
};

// Restores one environment variable when the test ends.
class EnvironmentVariable {
 public:
  explicit EnvironmentVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    // Copied, because a later setenv may invalidate the pointer getenv returned. An unset variable
    // leaves saved_ empty, which the destructor tells apart from one set to an empty string.
    if (value != nullptr) saved_ = value;
  }
  ~EnvironmentVariable() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const std::string& value) { setenv(name_, value.c_str(), 1); }

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> saved_;
};
}  // namespace

TEST_F(FilesTest, DefaultFolderFollowsXdgThenHomeAndIsCreated) {
  // Drops the fixture's override, which would otherwise win over the environment.
  Files::SetDataFolder({});
  EnvironmentVariable xdg("XDG_DATA_HOME");
  EnvironmentVariable home("HOME");
  home.Set((folder / "home").string());

  xdg.Set((folder / "xdg").string());
  EXPECT_EQ(Files::DataFolder(), folder / "xdg" / "citybrawl");
  EXPECT_TRUE(fs::is_directory(folder / "xdg" / "citybrawl"));

  // A relative XDG_DATA_HOME is invalid and ignored.
  xdg.Set("relative/dir");
  EXPECT_EQ(Files::DataFolder(), folder / "home" / ".local" / "share" / "citybrawl");
  EXPECT_TRUE(fs::is_directory(folder / "home" / ".local" / "share" / "citybrawl"));

  Files::SetDataFolder(folder / "override");
  EXPECT_EQ(Files::DataFolder(), folder / "override");
  EXPECT_TRUE(fs::is_directory(folder / "override"));
}

TEST_F(FilesTest, NamesThatLeaveTheFolderAreRefused) {
  std::ofstream(folder / "outside") << "keep";
  for (const char* name :
       {"", ".", "..", "../outside", "sub/file", "/etc/hostname", "a\\b", "x..y", ".tmp-GameData.fun"}) {
    SCOPED_TRACE(name);
    Log::ClearCaptured();
    EXPECT_FALSE(Files::PathOf(name));
    EXPECT_FALSE(Files::Exists(name));
    EXPECT_FALSE(Files::CreateOrTruncate(name));
    EXPECT_FALSE(Files::ReadAll(name, 100));
    EXPECT_FALSE(Files::WriteAtomically(name, "x"));
    // One line for each of the five refused calls above.
    EXPECT_EQ(Log::Captured().size(), 5u);
  }
  EXPECT_EQ(std::ifstream(folder / "outside").get(), 'k');
  // Refused names need not even create the folder, and listing a missing one would throw.
  EXPECT_TRUE(!fs::exists(data) || FileNames(data).empty());
}

TEST_F(FilesTest, CreateReadAndRewrite) {
  EXPECT_FALSE(Files::Exists("GameData.fun"));
  EXPECT_FALSE(Files::ReadAll("GameData.fun", 100));
  EXPECT_TRUE(Log::CapturedContains("GameData.fun"));

  ASSERT_TRUE(Files::WriteAtomically("GameData.fun", std::string("a\0b", 3)));
  EXPECT_TRUE(Files::Exists("GameData.fun"));
  // The explicit length keeps the zero byte in the middle. A limit of 3 for a 3-byte file shows
  // that the limit itself is still allowed.
  EXPECT_EQ(Files::ReadAll("GameData.fun", 3), std::string("a\0b", 3));
  ASSERT_TRUE(Files::WriteAtomically("GameData.fun", "second"));
  EXPECT_EQ(Files::ReadAll("GameData.fun", 100), "second");

  ASSERT_TRUE(Files::CreateOrTruncate("GameData.fun"));
  EXPECT_EQ(Files::ReadAll("GameData.fun", 100), "");
  EXPECT_EQ(FileNames(data), std::vector<std::string>{"GameData.fun"});
}

TEST_F(FilesTest, OversizedFileIsRefusedBeforeReading) {
  ASSERT_TRUE(Files::WriteAtomically("big", std::string(4097, 'x')));
  Log::ClearCaptured();
  EXPECT_TRUE(Files::ReadAll("big", 4097));
  EXPECT_FALSE(Files::ReadAll("big", 4096));
  EXPECT_TRUE(Log::CapturedContains("too large"));
}

TEST_F(FilesTest, FailedRewriteKeepsTheOldContentAndNoTemporary) {
  // Rename over a folder fails, after the temporary file was written whole.
  fs::create_directories(data / "blocked" / "inside");
  Log::ClearCaptured();
  EXPECT_FALSE(Files::WriteAtomically("blocked", "new"));
  EXPECT_TRUE(fs::is_directory(data / "blocked" / "inside"));
  EXPECT_EQ(Log::Captured().size(), 1u);

  // A full disk, in a child whose file size limit makes writes fail part way.
  ASSERT_TRUE(Files::WriteAtomically("GameData.fun", "old content"));
  // The size limit applies to the whole process and its hard value cannot be raised again without
  // privileges, so it is set in a child.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process; ignored, it lets the write past 16 bytes fail with
    // an error that the code under test can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    Log::ClearCaptured();
    bool wrote = Files::WriteAtomically("GameData.fun", std::string(4096, 'n'));
    // Failed expectations in the child would not reach the parent, so the result travels as the
    // exit code. _exit also skips the cleanup that belongs to the parent.
    _exit(!wrote && Log::Captured().size() == 1 && Log::CapturedContains("old file is kept") ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Files::ReadAll("GameData.fun", 100), "old content");
  // Upper case sorts before lower case in byte order, so GameData.fun comes first.
  EXPECT_EQ(FileNames(data), (std::vector<std::string>{"GameData.fun", "blocked"}));
}

TEST_F(FilesTest, LeftoverTemporariesAreRemovedAtStart) {
  ASSERT_TRUE(Files::WriteAtomically("GameData.fun", "keep"));
  for (const char* leftover : {".tmp-GameData.fun-abc", ".tmp-other"})
    std::ofstream(data / leftover) << "torn";
  // Lacks the leading dot of the temporary names, so the removal must leave it alone.
  std::ofstream(data / "tmp-not-ours") << "keep";
  Files::RemoveLeftoverTemporaries();
  EXPECT_EQ(FileNames(data), (std::vector<std::string>{"GameData.fun", "tmp-not-ours"}));
}
