// Social rewards, the share sheet and the settings file behind the web addresses.
#include <climits>
#include <fstream>

#include "common/game_config.h"
#include "frontend/in_app_controler.h"
#include "frontend/share_app_link.h"
#include "platform/base/settings.h"
#include "platform/device.h"
#include "tests/support/runtime_fixture.h"

// Presses the social reward buttons and the share sheet in a one-object scene, then reads the
// results from Settings, the recorded device calls and the captured log. A test writes the
// settings it needs before Open, so the components find them when they start. A second fixture
// swaps in a content folder that holds at most a settings file, to show how bad or absent settings
// are reported and read.
class Social : public RuntimeTest {
 protected:
  void Open() {
    LoadScene(
        R"({"objects": [{"name": "Social", "components": [{"type": "InAppControler"}, {"type": "ShareAppLink"}]}]})");
    Frames(1);
  }
  InAppControler& Rewards() { return *InAppControler::instance; }
  int Cash() { return Settings::GetInt("TotalCash"); }
};

TEST_F(Social, StartCreatesTheRewardFlags) {
  // Only "twitter" is stored beforehand, so the start has to add the absent flag and leave the
  // paid one as it is.
  Settings::SetInt("twitter", 1);
  Open();
  EXPECT_TRUE(Settings::HasKey("facebook"));
  // The default of -1 tells a stored 0 from an absent key.
  EXPECT_EQ(Settings::GetInt("facebook", -1), 0);
  EXPECT_EQ(Settings::GetInt("twitter"), 1);
}

TEST_F(Social, EachSocialPagePaysOnceAndOpensOnEveryPress) {
  Settings::SetInt("TotalCash", 10);
  Open();
  Rewards().OnClickFaceBook();
  // 10 + 1000 = 1010, and the second press adds nothing.
  EXPECT_EQ(Cash(), 1010);
  Rewards().OnClickFaceBook();
  EXPECT_EQ(Cash(), 1010);
  Rewards().OnClickTwitter();
  Rewards().OnClickTwitter();
  EXPECT_EQ(Cash(), 2010) << "both pages together pay 2000 at most";
  const auto& opened = Device::Recorded().openedUrls;
  ASSERT_EQ(opened.size(), 4u);
  // Four presses fill places 0 to 3, so 1 and 3 are the second, unpaid press of each page.
  EXPECT_EQ(opened[1], GameConfig::Get(GameConfig::FacebookPage));
  EXPECT_EQ(opened[3], GameConfig::Get(GameConfig::TwitterPage));
  Restart();  // the paid flags outlive the run
  Open();
  Rewards().OnClickFaceBook();
  EXPECT_EQ(Cash(), 2010);
}

TEST_F(Social, ShareRewardPaysOnEveryPress) {
  Open();
  for (int i = 0; i < 3; ++i) Rewards().OnClickShareApp();
  // No store list in this scene creates starting cash, so the total is 3 x 500 from 0.
  EXPECT_EQ(Cash(), 1500);
}

TEST_F(Social, RewardsAtTheLargestCashKeepIt) {
  // A reward of 500 would pass INT_MAX by 400, so the sum has to stop there. The 1000 that follows
  // meets a total already full.
  Settings::SetInt("TotalCash", INT_MAX - 100);
  Open();
  Rewards().OnClickShareApp();
  EXPECT_EQ(Cash(), INT_MAX);
  Rewards().OnClickTwitter();
  EXPECT_EQ(Cash(), INT_MAX);
}

TEST_F(Social, ShareSheetCarriesTheConfiguredText) {
  Open();
  Get<ShareAppLink>("Social")->shareText();
  ASSERT_EQ(Device::Recorded().shares.size(), 1u);
  EXPECT_EQ(Device::Recorded().shares[0].first, GameConfig::Get(GameConfig::ShareSubject));
  EXPECT_EQ(Device::Recorded().shares[0].second, GameConfig::Get(GameConfig::ShareBody));
  EXPECT_FALSE(GameConfig::Get(GameConfig::ShareBody).empty());
}

TEST_F(Social, AnAbsentAddressOpensNothingAndSaysWhich) {
  Rt().GetSystem<GameConfigSystem>()->SetValue(std::string(GameConfig::TwitterPage), "");
  Open();
  Rewards().OnClickTwitter();
  EXPECT_TRUE(Device::Recorded().openedUrls.empty());
  EXPECT_TRUE(Log::CapturedContains("no address is set for \"twitterPage\""));
  EXPECT_EQ(Cash(), 1000) << "the reward does not depend on the page";
}

// A content folder of its own, holding only a settings file.
class SettingsFile : public RuntimeTest {
 protected:
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = RuntimeTest::MakeOptions();
    o.contentDir = content.path;
    return o;
  }
  void Write(const std::string& text) {
    std::filesystem::create_directories(content.path / "config");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before Restart reads it. Clearing the log in between leaves only what that start reports.
    std::ofstream(content.path / GameConfig::kFile) << text;
    Log::ClearCaptured();
    Restart();
  }
  TempFolder content;
};

TEST_F(SettingsFile, BadFilesAndValuesGiveOneErrorEachAndReadAsAbsent) {
  struct Case {
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"{\"privacyPolicyPage\": ", "malformed JSON"},
      {"[\"https://a.example\"]", "expected an object of texts"},
      {"{\"privacyPolicyPage\": 42, \"twitterPage\": \"https://t.example\"}",
       "\"privacyPolicyPage\" must be a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    EXPECT_TRUE(Log::CapturedContains(c.logged));
    EXPECT_EQ(GameConfig::Get(GameConfig::PrivacyPolicyPage), "");
  }
  // The last case's file is still in force after the loop, so its wrong privacy value must not
  // cost it the Twitter address.
  EXPECT_EQ(GameConfig::Get(GameConfig::TwitterPage), "https://t.example")
      << "good values of a file are kept";
}

TEST_F(SettingsFile, AMissingFileIsReportedAtStart) {
  Log::ClearCaptured();
  Restart();
  EXPECT_TRUE(Log::CapturedContains("no settings file"));
  EXPECT_FALSE(GameConfig::Has(GameConfig::LeaderboardId));
}
