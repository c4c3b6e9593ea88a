/*
 * Runs the mission menu as panels that its buttons switch on and off. No current screen is stored:
 * the forward and back handlers hide what they leave and show what comes next, so each relies on
 * being called from the right screen. Start begins the timed hiding of the loading panel, while
 * Update redraws the wallet and the bar. The chosen mission leaves through
 * Constants::selectedMission and, for 1 to 4, a stored mode.
 */
#include "frontend/menu.h"

#include "common/game_config.h"
#include "frontend/loading_bar.h"
#include "platform/app.h"
#include "platform/base/settings.h"
#include "platform/tween.h"
#include "progress/constants.h"
#include "progress/game_dataa.h"

namespace {
constexpr std::string_view kTag = "Menu";
constexpr const char* kAlwaysOwnedCard = "1";  // the card whose key is "P1"
}  // namespace

Sequence Menu::HideLoadingPanel() {
  co_await Wait(kLoadingSeconds);
  // Emptied before the panel goes, so that a later showing would fill from 0 again; Update leaves
  // the bar alone while the panel is hidden.
  loadingBar->SetFillAmount(0);
  loadingPanel->SetActive(false);
}

void Menu::Start() {
  StartSequence(HideLoadingPanel());
  // HideLoadingPanel waits in scaled time, so a time scale of 0 would keep the loading panel up.
  Time::SetTimeScale(1);
  // Written at every start, whatever was stored before, so this card is owned even on a fresh
  // install.
  Settings::SetInt(ProgressKeys::Card(kAlwaysOwnedCard), 1);
  Log::Info(kTag, "current mission " + std::to_string(GameDataa::GetCurrentMission()));
  Transform& t = title->GetTransform();
  // One tween per axis with the same target and duration, so width and height grow together. Each
  // way takes 0.5 s, which makes a full pulse 1 s.
  for (TweenAxis axis : {TweenAxis::X, TweenAxis::Y})
    Tweens::Play(Tweens::ScaleAxisTo(t, axis, kTitleScale, kTitlePulseSeconds)
                     .SetLoops(-1, LoopType::BackAndForth)
                     .SetOwner(this));
}

void Menu::Update() {
  // Read again every frame, so a change to the stored wallet shows without any notification.
  Wallet->text = "$ " + std::to_string(GameDataa::GetRewardCoin());
  if (loadingPanel->ActiveInHierarchy()) FillLoadingBar(*loadingBar, kBarRate, &*loadingText);
}

void Menu::ClickSound() { ButtonClickSound->Play(); }

void Menu::OnPlayBtnPressed() {
  ClickSound();
  MenuBtnsEnable(false);
  menuBG->SetActive(false);
  PlayerSelectionScreen->SetActive(true);
}

void Menu::OnBackBtnPressed(const std::string& panel) {
  ClickSound();
  // Undoes OnPlayBtnPressed, which hid both the buttons and the background; the two steps further
  // in only swap one screen for another.
  if (panel == "PlayerSelection") {
    PlayerSelectionScreen->SetActive(false);
    MenuBtnsEnable(true);
    menuBG->SetActive(true);
    Wallet->SetEnabled(true);
  } else if (panel == "MissionSelection") {
    MissionSelectionScreen->SetActive(false);
    PlayerSelectionScreen->SetActive(true);
  } else if (panel == "LevelSelection") {
    LevelSelectionScreen->SetActive(false);
    MissionSelectionScreen->SetActive(true);
  }
}

void Menu::OnMissionPressed(int value) {
  // Recorded for any value, before the range check that guards the panel and the stored mode.
  Constants::selectedMission = value;
  LevelSelectionScreen->SetActive(true);
  MissionSelectionScreen->SetActive(false);
  const Ref<GameObject>* panels[] = {&Mission1, &Mission2, &Mission3, &Mission4};
  // Keeps the array index within 0 to 3: mission 1 takes panels[0] and mission 4 panels[3]. With 0
  // or 5 the stored mode keeps its earlier value.
  if (value >= 1 && value <= 4) {
    (*panels[value - 1])->SetActive(true);
    Settings::SetInt(ProgressKeys::Mode, value);
  }
}

void Menu::MenuBtnsEnable(bool value) {
  for (Ref<GameObject>& button : menuBtns) button->SetActive(value);
}

void Menu::OnExitPressed() {
  ClickSound();
  MenuBtnsEnable(false);
  exitScreen->SetActive(true);
}

void Menu::OnExitYes() { App::Quit(); }

void Menu::OnExitNo() {
  exitScreen->SetActive(false);
  // Restores the buttons that OnExitPressed hid; the background was never switched off on this
  // path.
  MenuBtnsEnable(true);
}

void Menu::OnStoreclick() { StorePanel->SetActive(true); }

void Menu::OnBackClick() {
  StorePanel->SetActive(false);
  menuBG->SetActive(true);
}

void Menu::OnRateUs() { GameConfig::OpenPage(GameConfig::GameStorePage); }
void Menu::MoreApps() { GameConfig::OpenPage(GameConfig::OtherPublisherPage); }
void Menu::OnPrivacyClick() { GameConfig::OpenPage(GameConfig::PrivacyPolicyPage); }

void Menu::Describe(ClassInfo<Menu>& c) {
  c.Inherit<Behaviour>()
      .Field("menuBG", &Menu::menuBG)
      .Field("loadingPanel", &Menu::loadingPanel)
      .Field("exitScreen", &Menu::exitScreen)
      .Field("MissionSelectionScreen", &Menu::MissionSelectionScreen)
      .Field("LevelSelectionScreen", &Menu::LevelSelectionScreen)
      .Field("PlayerSelectionScreen", &Menu::PlayerSelectionScreen)
      .Field("StorePanel", &Menu::StorePanel)
      .Field("title", &Menu::title)
      .Field("loadingBar", &Menu::loadingBar)
      .Field("loadingText", &Menu::loadingText)
      .Field("ButtonClickSound", &Menu::ButtonClickSound)
      .Field("menuBtns", &Menu::menuBtns)
      .Field("Wallet", &Menu::Wallet)
      .Field("Mission1", &Menu::Mission1)
      .Field("Mission2", &Menu::Mission2)
      .Field("Mission3", &Menu::Mission3)
      .Field("Mission4", &Menu::Mission4)
      .Op("OnPlayBtnPressed", &Menu::OnPlayBtnPressed)
      .Op("OnBackBtnPressed", &Menu::OnBackBtnPressed)
      .Op("OnMissionPressed", &Menu::OnMissionPressed)
      .Op("MenuBtnsEnable", &Menu::MenuBtnsEnable)
      .Op("OnExitPressed", &Menu::OnExitPressed)
      .Op("OnExitYes", &Menu::OnExitYes)
      .Op("OnExitNo", &Menu::OnExitNo)
      .Op("OnStoreclick", &Menu::OnStoreclick)
      .Op("OnBackClick", &Menu::OnBackClick)
      .Op("OnRateUs", &Menu::OnRateUs)
      .Op("MoreApps", &Menu::MoreApps)
      .Op("OnPrivacyClick", &Menu::OnPrivacyClick);
}
REGISTER_CLASS(Menu);
