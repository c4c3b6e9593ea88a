// The main menu on the real menu scene: first launch, the audio toggles, the back key, the cash
// display, quitting and the gameplay load.
#include <functional>

#include "common/game_config.h"
#include "frontend/store_manager.h"
#include "platform/audio.h"
#include "platform/base/settings.h"
#include "platform/device.h"
#include "platform/input.h"
#include "tests/frontend/menu_test_support.h"

// Drives the real menu scene through MenuSystem's handlers and the back key, then checks panel
// flags, stored settings, the audio pause and the recorded device requests. Every test loads the
// scene with OpenMenu, so a setting that the start must read is stored before that call. Panel
// expectations are six-digit strings from Panels(): "100010" means the main and loading panels
// show together. Timed steps move only as Frames, RunFor or WaitForLoad advance the game.
class MainMenu : public MenuSceneTest {};

TEST_F(MainMenu, FirstLaunchCreatesKeysAndOpensOnTheMainPanelWithAudio) {
  OpenMenu();
  EXPECT_TRUE(Settings::HasKey("isLevelSelection"));
  // The -1 default tells a stored 0 from a missing key, which GetInt alone would hide if 0 were
  // the default.
  EXPECT_EQ(Settings::GetInt("isLevelSelection", -1), 0);
  EXPECT_EQ(Settings::GetInt("music", -1), 0);
  // Opening the menu writes the music key but not the sound key; the latter is stored by a press
  // of the sound toggle.
  EXPECT_FALSE(Settings::HasKey("sound"));
  EXPECT_EQ(Panels(), "100000");
  EXPECT_FALSE(AudioListener::Pause());
  EXPECT_TRUE(MenuSystem::IsMusic);
  EXPECT_EQ(Menu().Musicdbtn->SpriteName(), "frontend/music_on");
}

TEST_F(MainMenu, LevelSelectionFlagOpensTheLevelSelectionOnceAndIsConsumed) {
  Settings::SetInt("isLevelSelection", 1);
  OpenMenu();
  EXPECT_EQ(Panels(), "001000");
  EXPECT_EQ(Settings::GetInt("isLevelSelection", -1), 0);
  OpenMenu();  // the next visit opens on the main panel again
  EXPECT_EQ(Panels(), "100000");
}

TEST_F(MainMenu, StoredMusicOffOpensSilentAndTheFirstMusicPressResumes) {
  // The stored number runs opposite to the flag: 1 is music off and 0 is music on, so the press
  // below must store 0.
  Settings::SetInt("music", 1);
  OpenMenu();
  EXPECT_TRUE(AudioListener::Pause());
  EXPECT_FALSE(MenuSystem::IsMusic);
  EXPECT_EQ(Menu().Musicdbtn->SpriteName(), "frontend/music_off");
  Menu().OnClicMusic();
  EXPECT_FALSE(AudioListener::Pause());
  EXPECT_EQ(Settings::GetInt("music", -1), 0);
  EXPECT_EQ(Menu().Musicdbtn->SpriteName(), "frontend/music_on");
}

// The start does not take the sound state from the key, so IsSound is true despite the stored 1.
// The first press therefore goes from on to off and leaves the key at 1; the pause and the sprite
// show that the press took effect.
TEST_F(MainMenu, StoredSoundOffIsIgnoredAndTheFirstSoundPressSilences) {
  Settings::SetInt("sound", 1);
  OpenMenu();
  EXPECT_TRUE(MenuSystem::IsSound);
  EXPECT_FALSE(AudioListener::Pause());
  Menu().OnClickSound();
  EXPECT_TRUE(AudioListener::Pause());
  EXPECT_EQ(Settings::GetInt("sound", -1), 1);
  EXPECT_EQ(Menu().Soundbtn->SpriteName(), "frontend/sound_off");
  EXPECT_FALSE(MenuSystem::IsSound);
}

// There is one pause for all audio, so the latest press decides it: music off pauses, sound off
// keeps it paused, and music on clears it while IsSound is still false.
TEST_F(MainMenu, BothTogglesDriveOneSharedPause) {
  Settings::SetInt("music", 1);  // music off from the start
  OpenMenu();
  Menu().OnClickSound();  // sound off: still silent
  EXPECT_TRUE(AudioListener::Pause());
  Menu().OnClicMusic();  // music on: everything plays again, whatever the sound toggle shows
  EXPECT_FALSE(AudioListener::Pause());
  EXPECT_FALSE(MenuSystem::IsSound);
  EXPECT_TRUE(MenuSystem::IsMusic);
}

TEST_F(MainMenu, TogglesRememberTheirStateAcrossMenuVisits) {
  OpenMenu();
  Menu().OnClickSound();
  OpenMenu();  // back from a level: the sound memory is kept for the run
  EXPECT_FALSE(MenuSystem::IsSound);
  // This press resumes the audio only because IsSound outlived the scene reload as false. Had the
  // reload reset it to true, the press would pause instead.
  Menu().OnClickSound();
  EXPECT_FALSE(AudioListener::Pause());
}

TEST_F(MainMenu, BackKeyAnswersByTheShowingPanels) {
  struct Case {
    const char* name;
    std::function<void(MenuSystem&)> setUp;
    std::string panelsAfter;  // right after the key
    bool privacyOpenAfter;
    bool quitScheduled;
  };
  const Case cases[] = {
      {"main panel: quit sequence", [](MenuSystem&) {}, "100010", false, true},
      {"privacy over the main panel", [](MenuSystem& m) { m.OnClickPrivecyB(); }, "100000", false, false},
      {"settings over the main panel",
       [](MenuSystem& m) {
         m.OnClickSetting();
         // The main panel is hidden by hand so that "100000" shows two effects of the key: the
         // setting panel closes and the main panel comes back.
         m.MenuPanel->SetActive(false);
       },
       "100000", false, false},
      {"quit confirmation", [](MenuSystem& m) { m.PanelActivity(false, false, false, true, false, false); },
       "100000", false, false},
      {"store", [](MenuSystem& m) { m.OnclickPlay(); }, "000001", false, false},
      {"level selection", [](MenuSystem& m) { m.ShowLevelSelection(); }, "001000", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloading the scene for each case keeps the panels opened by one case from deciding what the
    // key does in the next.
    OpenMenu();
    c.setUp(Menu());
    // The message is raised in every case, because the key must hide it whichever panel is
    // showing, even where the panels themselves do not change.
    StoreManager::instance->_DialoguePanel->SetActive(true);
    SimulatedInput::Tap(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(Panels(), c.panelsAfter);
    EXPECT_EQ(Menu().PrivecyPanel->ActiveSelf(), c.privacyOpenAfter);
    EXPECT_EQ(Menu().IsCallPending("forQuit"), c.quitScheduled);
    EXPECT_FALSE(StoreManager::instance->_DialoguePanel->ActiveSelf())
        << "the store list's message is hidden";
    Frames(1);
  }
}

TEST_F(MainMenu, QuitSequenceConfirmsAfterFourSecondsAndYesQuits) {
  OpenMenu();
  Menu().ShowQuit();
  Menu().ShowQuit();  // twice: the second forQuit finds the confirmation showing
  // The two waits bracket the delay: at 3.9 s the main and loading panels still show, and at 4.1 s
  // only the confirmation does.
  RunFor(3.9);
  EXPECT_EQ(Panels(), "100010");
  RunFor(0.2);
  EXPECT_EQ(Panels(), "000100");
  Menu().OnClickNO();
  EXPECT_EQ(Panels(), "100000");
  EXPECT_FALSE(Device::Recorded().quitRequested);
  Menu().OnClickYES();
  EXPECT_TRUE(Device::Recorded().quitRequested);
}

TEST_F(MainMenu, CashShowsInBothDisplaysInTheFloatTextForm) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"}, {100, "100"}, {9999999, "9999999"}, {12345678, "1.234568E+07"}, {-250, "-250"}};
  OpenMenu();
  for (const auto& [cash, shown] : cases) {
    Settings::SetInt("TotalCash", cash);
    Frames(2);  // the store list writes the main display too, a frame behind
    EXPECT_EQ(Menu().TotalCash->text, shown);
    EXPECT_EQ(Menu().TotalCash2->text, shown);
  }
}

TEST_F(MainMenu, PlayLeadsToTheStoreWithTheMenuCameraOff) {
  OpenMenu();
  Menu().OnclickPlay();
  EXPECT_EQ(Panels(), "000001");
  EXPECT_TRUE(Menu().StoreElements->ActiveSelf());
  EXPECT_FALSE(Menu().MainCamera->Enabled());
  Menu().MainMunuCalling();
  EXPECT_TRUE(Menu().MainCamera->Enabled());
}

TEST_F(MainMenu, GameplayLoadsFromBuildPositionTwoTwoSecondsBehindTheLoadingPanel) {
  OpenMenu();
  Menu().LoadGamePlay();
  EXPECT_EQ(Panels(), "000010");
  double seconds = 0;
  // The limit of 3 s leaves one second beyond the expected two. If no load starts, the result is
  // null and the assertion stops the test before the scene name is read.
  auto load = WaitForLoad([&] { return Menu().asyncLoader; }, 3, seconds);
  ASSERT_TRUE(load);
  EXPECT_NEAR(seconds, 2.0, 0.02);
  // Build positions count from zero, so at(2) is the third scene of the list.
  EXPECT_EQ(load->sceneName, Rt().BuildList().at(2));
}

TEST_F(MainMenu, PageButtonsOpenTheirConfiguredAddresses) {
  OpenMenu();
  Menu().OnClickprivecy();
  Menu().OnClickRateUs();
  Menu().OnClickMoreGames();
  Menu().OnClickOtherGame();
  const auto& opened = Device::Recorded().openedUrls;
  // The size is asserted, not just expected, because the indexed reads below need all four
  // entries; their order is the order of the calls above.
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[0], GameConfig::Get(GameConfig::PrivacyPolicyPage));
  EXPECT_EQ(opened[1], GameConfig::Get(GameConfig::GameStorePage));
  EXPECT_EQ(opened[2], GameConfig::Get(GameConfig::DeveloperPage));
  EXPECT_EQ(opened[3], GameConfig::Get(GameConfig::OtherGamePage));
}
