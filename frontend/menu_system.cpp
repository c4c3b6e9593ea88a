/*
 * Runs the main menu by switching panels. PanelActivity sets six of them in one go, so a single
 * true flag leaves just that one open among the six, while the privacy, hats, shades and feedback
 * panels are switched separately. Quitting and loading gameplay both show the loading panel first
 * and finish in a delayed call made by name. The sound and music buttons share one toggle helper
 * and one listener-wide pause, and Update copies the stored cash into two texts and watches the
 * back key.
 */
#include "frontend/menu_system.h"

#include "common/game_config.h"
#include "common/sprite_lookup.h"
#include "common/text_format.h"
#include "frontend/store_manager.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/base/settings.h"
#include "platform/input.h"
#include "progress/owned_hero.h"
#include "progress/progress_keys.h"

namespace {
constexpr std::string_view kTag = "MenuSystem";

// One toggle: `isOn` true turns it off (global pause on, key 1, the off look), else on.
void Toggle(bool& isOn, std::string_view key, Image& button, const std::vector<SpriteAsset>& looks,
            const char* what) {
  // The stored value runs opposite to the flag: 1 means off and 0 means on. The sprite index
  // equals the stored value, so looks[0] is the on look and looks[1] the off look.
  if (isOn) {
    AudioListener::SetPause(true);
    Settings::SetInt(key, 1);
    button.SetSprite(SpriteAt(looks, 1, what));
    Log::Info(kTag, std::string(what) + " off");
  } else {
    AudioListener::SetPause(false);
    Settings::SetInt(key, 0);
    button.SetSprite(SpriteAt(looks, 0, what));
    Log::Info(kTag, std::string(what) + " on");
  }
  // Flipped last, because the branch above has to see the state before the press.
  isOn = !isOn;
}
}  // namespace

void MenuSystem::OnCreate() { instance = this; }

void MenuSystem::Start() {
  if (!Settings::HasKey(ProgressKeys::IsLevelSelection)) Settings::SetInt(ProgressKeys::IsLevelSelection, 0);
  // A one-time request: a stored 1 opens level selection in place of the main panel and is cleared
  // at once, so the next start shows the main panel unless the request is made again.
  if (Settings::GetInt(ProgressKeys::IsLevelSelection) == 1) {
    PanelActivity(false, false, true, false, false, false);
    Settings::SetInt(ProgressKeys::IsLevelSelection, 0);
  } else {
    PanelActivity(true, false, false, false, false, false);
  }

  if (!Settings::HasKey(ProgressKeys::Music)) Settings::SetInt(ProgressKeys::Music, 0);
  // An absent key was just stored as 0, so music starts on. Only 0 and 1 are acted on; any other
  // stored value leaves the pause, the sprite and the flag as they were.
  int music = Settings::GetInt(ProgressKeys::Music);
  if (music == 0) {
    AudioListener::SetPause(false);
    Musicdbtn->SetSprite(SpriteAt(MusicOnOff, 0, "MusicOnOff"));
    IsMusic = true;
  } else if (music == 1) {
    AudioListener::SetPause(true);
    Musicdbtn->SetSprite(SpriteAt(MusicOnOff, 1, "MusicOnOff"));
    IsMusic = false;
  }
}

void MenuSystem::Update() {
  // Polled from settings each frame, so cash added by other components, such as the reward buttons
  // of InAppControler, appears here without a call to this class.
  _TotalCash = float(Settings::GetInt(ProgressKeys::TotalCash));
  std::string cash = FloatText(_TotalCash);
  TotalCash->text = cash;
  TotalCash2->text = cash;
  if (Input::BackKeyDown()) HandleBackKey();
}

void MenuSystem::HandleBackKey() {
  // The main panel is tested first and so takes precedence over the quit and settings panels. An
  // open privacy panel blocks this branch, but only if it is really visible: one that is switched
  // on under an inactive parent does not count.
  if (MenuPanel->ActiveSelf() && !PrivecyPanel->ActiveInHierarchy()) {
    ShowQuit();
  } else if (QuitPanel->ActiveSelf() || SettingPanel->ActiveSelf() || PrivecyPanel->ActiveSelf()) {
    MainMunuCalling();
    // Closed separately because the privacy panel is not among the six that MainMunuCalling
    // resets.
    PrivecyPanel->SetActive(false);
  }
  // The store list is optional in a menu scene: without one there is no message to hide.
  if (StoreManager* list = FindObjectOfType<StoreManager>(true)) list->_DialoguePanel->SetActive(false);
}

// The flags follow the parameter list, not the order of the calls below: level selection is the
// third flag although its panel is set second. Panels outside these six keep their state.
void MenuSystem::PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit,
                               bool isLoading, bool isStore) {
  MenuPanel->SetActive(isMenu);
  LevelSelectionPanel->SetActive(isLevelSelection);
  SettingPanel->SetActive(isSetting);
  QuitPanel->SetActive(isQuit);
  LoadingPanel->SetActive(isLoading);
  StorePanel->SetActive(isStore);
}

// Text form of PanelActivity, one digit per flag in the same order: "001000" leaves only level
// selection open, "000010" only the loading panel. A wrong length or another character is logged
// and changes no panel. The length check also guarantees that flags[0] to flags[5] exist.
void MenuSystem::PanelActivityText(std::string flags) {
  if (flags.size() != 6 || flags.find_first_not_of("01") != std::string::npos) {
    Log::Error(
        kTag,
        "PanelActivity takes six 0/1 digits (menu, setting, level selection, quit, loading, store), got \"" +
            flags + "\"");
    return;
  }
  PanelActivity(flags[0] == '1', flags[1] == '1', flags[2] == '1', flags[3] == '1', flags[4] == '1',
                flags[5] == '1');
}

// The common way back to the main panel, used by the back key, the quit dialog's No and
// LevelSystem. Besides the panels it restores normal time and the camera, which OnclickPlay
// switches off.
void MenuSystem::MainMunuCalling() {
  PanelActivity(true, false, false, false, false, false);
  Time::SetTimeScale(1);
  MainCamera->SetEnabled(true);
}

void MenuSystem::ShowLevelSelection() { PanelActivity(false, false, true, false, false, false); }

void MenuSystem::StartLoading() { PanelActivity(true, false, false, false, false, false); }

// Swaps the main panel for the store. StoreElements is an object of its own that PanelActivity
// does not touch, so it is switched on here as well. The menu camera stays off until
// MainMunuCalling or LevelSystem's back button enables it.
void MenuSystem::OnclickPlay() {
  MenuPanel->SetActive(false);
  StorePanel->SetActive(true);
  StoreElements->SetActive(true);
  MainCamera->SetEnabled(false);
}

// Unlike OnclickPlay, this leaves the main panel and the camera as they are.
void MenuSystem::OnclickStore() {
  LoadingPanel->SetActive(false);
  StorePanel->SetActive(true);
  StoreElements->SetActive(true);
}

void MenuSystem::OnClickSetting() { SettingPanel->SetActive(true); }
void MenuSystem::OnSettingClose() { SettingPanel->SetActive(false); }

void MenuSystem::OnClickSound() { Toggle(IsSound, ProgressKeys::Sound, *Soundbtn, SoundOnOff, "Sound"); }
void MenuSystem::OnClicMusic() { Toggle(IsMusic, ProgressKeys::Music, *Musicdbtn, MusicOnOff, "Music"); }

void MenuSystem::OnClickPrivecyB() { PrivecyPanel->SetActive(true); }
void MenuSystem::OnPrivacyCloss() { PrivecyPanel->SetActive(false); }

// Also shows the main panel, so it ends there even if that panel was hidden; OnPrivacyCloss only
// closes the privacy panel.
void MenuSystem::cross() {
  PrivecyPanel->SetActive(false);
  MenuPanel->SetActive(true);
}

void MenuSystem::OnClickprivecy() { GameConfig::OpenPage(GameConfig::PrivacyPolicyPage); }
void MenuSystem::OnClickRateUs() { GameConfig::OpenPage(GameConfig::GameStorePage); }
void MenuSystem::OnClickMoreGames() { GameConfig::OpenPage(GameConfig::DeveloperPage); }
void MenuSystem::OnClickOtherGame() { GameConfig::OpenPage(GameConfig::OtherGamePage); }

// Shows the loading panel over whatever is open and leaves the switch to the quit panel to
// forQuit, kQuitDelay later. The text must keep matching that method's name.
void MenuSystem::ShowQuit() {
  LoadingPanel->SetActive(true);
  CallLater("forQuit", kQuitDelay);
}

void MenuSystem::forQuit() {
  // Repeated presses can queue more than one call; once the quit panel is up, a later one changes
  // nothing.
  if (QuitPanel->ActiveSelf()) return;
  PanelActivity(false, false, false, true, false, false);
}

void MenuSystem::OnClickYES() { App::Quit(); }
void MenuSystem::OnClickNO() { MainMunuCalling(); }

void MenuSystem::OnHatsClick() { HatsPanel->SetActive(true); }
void MenuSystem::OnHatsCross() { HatsPanel->SetActive(false); }
void MenuSystem::OnShadesClick() { Shadespanel->SetActive(true); }
void MenuSystem::OnShadesCross() { Shadespanel->SetActive(false); }
void MenuSystem::OnFeedBackClose() { FeedBackPanel->SetActive(false); }

// Shows only the loading panel now and starts the load after kGameplayDelay. LevelSystem's
// open-world button sets the game mode and level number before calling this; its Next button uses
// the numbers already there.
void MenuSystem::LoadGamePlay() {
  PanelActivity(false, false, false, false, true, false);
  CallLater("loadlevelMain", kGameplayDelay);
}

void MenuSystem::loadlevelMain() {
  // Set again because the panels may have changed during the delay; a pending forQuit, for
  // example, would have put the quit panel up.
  PanelActivity(false, false, false, false, true, false);
  // Done before the load is requested, as in LevelSystem::LoadGame, so both ways into gameplay
  // settle the selected hero first.
  OwnedHero::EnsureSelectedOwned();
  // Picks the scene by build index, whereas LevelSystem::LoadGame uses the name "Gameplay"; a
  // change to the scene list has to keep both in step.
  asyncLoader = Runtime::Get().LoadSceneInBackground(kGameplayBuildIndex);
}

// The name "PanelActivity" is bound to the text form, so a call by that name passes one six-digit
// string instead of six flags. The names "forQuit" and "loadlevelMain" also appear in the delayed
// calls above and must stay spelled the same.
void MenuSystem::Describe(ClassInfo<MenuSystem>& c) {
  c.Inherit<Behaviour>()
      .Static("instance", &instance)
      .Static("IsSound", &IsSound)
      .Static("IsMusic", &IsMusic)
      .Field("MainCamera", &MenuSystem::MainCamera)
      .Field("MenuPanel", &MenuSystem::MenuPanel)
      .Field("LevelSelectionPanel", &MenuSystem::LevelSelectionPanel)
      .Field("QuitPanel", &MenuSystem::QuitPanel)
      .Field("LoadingPanel", &MenuSystem::LoadingPanel)
      .Field("StorePanel", &MenuSystem::StorePanel)
      .Field("SettingPanel", &MenuSystem::SettingPanel)
      .Field("PrivecyPanel", &MenuSystem::PrivecyPanel)
      .Field("FeedBackPanel", &MenuSystem::FeedBackPanel)
      .Field("HatsPanel", &MenuSystem::HatsPanel)
      .Field("Shadespanel", &MenuSystem::Shadespanel)
      .Field("_TotalCash", &MenuSystem::_TotalCash)
      .Field("TotalCash", &MenuSystem::TotalCash)
      .Field("TotalCash2", &MenuSystem::TotalCash2)
      .Field("Soundbtn", &MenuSystem::Soundbtn)
      .Field("Musicdbtn", &MenuSystem::Musicdbtn)
      .Field("SoundOnOff", &MenuSystem::SoundOnOff)
      .Field("MusicOnOff", &MenuSystem::MusicOnOff)
      .Field("StoreElements", &MenuSystem::StoreElements)
      .Op("PanelActivity", &MenuSystem::PanelActivityText)
      .Op("MainMunuCalling", &MenuSystem::MainMunuCalling)
      .Op("ShowLevelSelection", &MenuSystem::ShowLevelSelection)
      .Op("StartLoading", &MenuSystem::StartLoading)
      .Op("OnclickPlay", &MenuSystem::OnclickPlay)
      .Op("OnclickStore", &MenuSystem::OnclickStore)
      .Op("OnClickSetting", &MenuSystem::OnClickSetting)
      .Op("OnSettingClose", &MenuSystem::OnSettingClose)
      .Op("OnClickSound", &MenuSystem::OnClickSound)
      .Op("OnClicMusic", &MenuSystem::OnClicMusic)
      .Op("OnClickPrivecyB", &MenuSystem::OnClickPrivecyB)
      .Op("OnPrivacyCloss", &MenuSystem::OnPrivacyCloss)
      .Op("cross", &MenuSystem::cross)
      .Op("OnClickprivecy", &MenuSystem::OnClickprivecy)
      .Op("OnClickRateUs", &MenuSystem::OnClickRateUs)
      .Op("OnClickMoreGames", &MenuSystem::OnClickMoreGames)
      .Op("OnClickOtherGame", &MenuSystem::OnClickOtherGame)
      .Op("ShowQuit", &MenuSystem::ShowQuit)
      .Op("forQuit", &MenuSystem::forQuit)
      .Op("OnClickYES", &MenuSystem::OnClickYES)
      .Op("OnClickNO", &MenuSystem::OnClickNO)
      .Op("OnHatsClick", &MenuSystem::OnHatsClick)
      .Op("OnHatsCross", &MenuSystem::OnHatsCross)
      .Op("OnShadesClick", &MenuSystem::OnShadesClick)
      .Op("OnShadesCross", &MenuSystem::OnShadesCross)
      .Op("OnFeedBackClose", &MenuSystem::OnFeedBackClose)
      .Op("LoadGamePlay", &MenuSystem::LoadGamePlay)
      .Op("loadlevelMain", &MenuSystem::loadlevelMain);
}
REGISTER_CLASS(MenuSystem);
