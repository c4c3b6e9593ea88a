// The app services headless: the local game service (signed-in setting, scores appended to a
// file in the data folder), the browser's address check, the share sheet, quality levels.
#include <fstream>

#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/device.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Records what reaches the device.
class FakeDevice : public DeviceBackend {
 public:
  std::vector<std::string> urls;
  std::vector<std::pair<std::string, std::string>> shares;
  void OpenUrl(const std::string& url) override { urls.push_back(url); }
  void ShareText(const std::string& subject, const std::string& body) override {
    shares.emplace_back(subject, body);
  }
  void SetFullScreen(bool) override {}
};

// Reads at most 1 << 20 (1048576) bytes. A failed read gives a marker text, so a missing file
// cannot pass for an empty one.
std::string ScoresFile() { return Files::ReadAll(GameServices::kScoresFile, 1 << 20).value_or("<absent>"); }

// Reports and returns what the completion said (nullopt when it was not called).
std::optional<bool> Report(long long score, std::string_view id) {
  std::optional<bool> result;
  // The completion writes to a local by reference, so this helper relies on it being called before
  // ReportScore returns.
  GameServices::ReportScore(score, id, [&](bool ok) { result = ok; });
  return result;
}
}  // namespace

class DeviceServices : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Device::UseBackend(&device);
  }
  // The backend points at this fixture's own member, so it is unhooked before the runtime goes
  // down and the member is destroyed.
  void TearDown() override {
    Device::UseBackend(nullptr);
    RuntimeTest::TearDown();
  }
  FakeDevice device;
};

TEST_F(DeviceServices, ScoresAreKeptOnlyWhenSignedIn) {
  EXPECT_FALSE(GameServices::IsSignedIn());
  // An empty optional does not equal false, so this also shows that the completion was called.
  EXPECT_EQ(Report(100, "board"), false);
  EXPECT_FALSE(Files::Exists(GameServices::kScoresFile));

  GameServices::SetSignedIn(true);
  EXPECT_EQ(Settings::GetInt(GameServices::kSignedInKey), 1);
  EXPECT_EQ(Report(100, "board"), true);
  EXPECT_EQ(Report(-5, "other.board-2"), true);
  // Each line is the id, a tab, the score and a newline, in the order reported; negative scores
  // are kept as they are.
  EXPECT_EQ(ScoresFile(), "board\t100\nother.board-2\t-5\n");
  ASSERT_EQ(Device::Recorded().reportedScores.size(), 2u);

  // The signed-in state is a stored setting: the next run is still signed in.
  Restart();
  EXPECT_TRUE(GameServices::IsSignedIn());
  EXPECT_EQ(Report(7, "board"), true);
  EXPECT_EQ(ScoresFile(), "board\t100\nother.board-2\t-5\nboard\t7\n");
}

TEST_F(DeviceServices, BadLeaderboardIdsAreRefused) {
  GameServices::SetSignedIn(true);
  // A tab or newline inside an id would break the file's line format. The other cases are an empty
  // id, one of 129 characters and one with a space.
  for (std::string id : {std::string(), std::string("two\nlines"), std::string("tab\there"),
                         std::string(129, 'x'), std::string("spa ce")}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Report(1, id), false);
  }
  EXPECT_FALSE(Files::Exists(GameServices::kScoresFile));
  EXPECT_TRUE(Log::CapturedContains("is not valid"));
  // Without a completion the call still works.
  GameServices::ReportScore(3, "board");
  EXPECT_EQ(ScoresFile(), "board\t3\n");
}

TEST_F(DeviceServices, TheScoresFileKeepsTheNewestLines) {
  GameServices::SetSignedIn(true);
  std::string old;
  // Scores 0 to kMaxKeptScores - 1 fill the file to its limit, so one more report has to push out
  // score 0 and leave score 1 first.
  for (int i = 0; i < GameServices::kMaxKeptScores; ++i) old += "board\t" + std::to_string(i) + "\n";
  old += "torn";  // a last line cut short (no newline) is dropped
  ASSERT_TRUE(Files::WriteAtomically(GameServices::kScoresFile, old));
  EXPECT_EQ(Report(5000, "board"), true);
  std::string now = ScoresFile();
  EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), GameServices::kMaxKeptScores);
  EXPECT_EQ(now.substr(0, 8), "board\t1\n");  // the oldest went
  // "board", a tab, four digits and a newline make the 11 characters compared here.
  EXPECT_EQ(now.substr(now.size() - 11), "board\t5000\n");
}

TEST_F(DeviceServices, OnlyWebAddressesReachTheBrowser) {
  for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "HTTPS//x"}) {
    // Clearing the log for each address keeps an earlier refusal's message from satisfying this
    // check.
    Log::ClearCaptured();
    Browser::OpenUrl(refused);
    // The empty string has its own message; the rest, including the one missing its colon, are
    // refused for not being web addresses.
    EXPECT_TRUE(Log::CapturedContains(*refused ? "only web addresses" : "no address")) << refused;
  }
  EXPECT_TRUE(device.urls.empty());
  Browser::OpenUrl("https://example.com/page?a=1");
  Browser::OpenUrl("http://example.com");
  // Both schemes arrive unchanged and in call order.
  EXPECT_EQ(device.urls, (std::vector<std::string>{"https://example.com/page?a=1", "http://example.com"}));
}

TEST_F(DeviceServices, ShareQualityAndQuit) {
  Share::ShareText("Subject", "Body text");
  ASSERT_EQ(device.shares.size(), 1u);
  EXPECT_EQ(device.shares[0], (std::pair<std::string, std::string>{"Subject", "Body text"}));

  ASSERT_EQ(App::QualityLevelCount(), 3);
  // The order matters: a name's place in this array is its level index, checked in both
  // directions.
  const char* names[] = {"Low", "Medium", "High"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(App::QualityLevelSettings(i).name, names[i]);
    EXPECT_EQ(App::QualityLevelByName(names[i]), i);
  }
  EXPECT_FALSE(App::QualityLevelSettings(0).shadows);
  EXPECT_LT(App::QualityLevelSettings(0).drawDistanceScale, App::QualityLevelSettings(1).drawDistanceScale);
  EXPECT_EQ(App::QualityLevelByName("Ultra"), -1);
  // 7 is past the last index, and the level ends up at 2, the highest.
  App::SetQualityLevel(7);
  EXPECT_EQ(App::QualityLevel(), 2);
  EXPECT_STREQ(App::CurrentQuality().name, "High");

  // Quitting shows up as a request on the runtime, so the test can carry on and read it.
  App::Quit();
  EXPECT_TRUE(Rt().QuitRequested());
}
