// Menu: the controller of the mission menu scene "MainMenu". It shows the wallet ("TotalReward"),
// fills and then hides the loading panel at start, pulses the title, and moves the player through
// main screen -> player selection -> mission selection -> level selection, one back step at a time.
// The exit confirmation, the store panel and the three link buttons open from the main screen.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

class Menu : public Behaviour {
 public:
  Ref<GameObject> menuBG;  // the main screen's background
  Ref<GameObject> loadingPanel;
  Ref<GameObject> exitScreen;
  Ref<GameObject> MissionSelectionScreen, LevelSelectionScreen, PlayerSelectionScreen;
  Ref<GameObject> StorePanel;
  Ref<GameObject> title;  // pulsed while the scene is open
  Ref<Image> loadingBar;  // the loading panel's bar
  Ref<Text> loadingText;  // the loading panel's percentage
  Ref<AudioSource> ButtonClickSound;
  std::vector<Ref<GameObject>> menuBtns;  // the main screen's buttons, shown and hidden together
  Ref<Text> Wallet;
  Ref<GameObject> Mission1, Mission2, Mission3, Mission4;  // the missions' level panels

  static constexpr float kLoadingSeconds = 2.0f;  // the loading panel's time on screen
  static constexpr float kBarRate = 0.5f;         // fill per second: full when the panel hides
  static constexpr float kTitleScale = 1.2f;
  static constexpr float kTitlePulseSeconds = 0.5f;

  // Hides the loading panel after 2 s, sets the time scale to 1, makes the "P1" card owned, logs the
  // mission counter and starts the title's endless pulse.
  void Start() override;
  // The wallet text ("$ " + the wallet) and, while the loading panel shows, its bar and percentage.
  void Update() override;

  void OnPlayBtnPressed();  // main screen -> player selection
  // One step back from the screen named `panel`: "PlayerSelection", "MissionSelection" or
  // "LevelSelection"; any other name only plays the click sound. The level panel of the mission
  // left behind stays active.
  void OnBackBtnPressed(const std::string& panel);
  // Records the mission and opens the level selection; 1 to 4 also show that mission's level panel
  // (and store it under "mode"), other values show none.
  void OnMissionPressed(int value);
  void MenuBtnsEnable(bool value);
  void OnExitPressed();  // main buttons hidden, exit confirmation shown
  void OnExitYes();      // quits the app
  void OnExitNo();       // exit confirmation hidden, main buttons shown
  void OnStoreclick();
  void OnBackClick();     // store panel hidden, background shown
  void OnRateUs();        // browser: "gameStorePage"
  void MoreApps();        // browser: "otherPublisherPage"
  void OnPrivacyClick();  // browser: "privacyPolicyPage"

  static void Describe(ClassInfo<Menu>& c);

 private:
  Sequence HideLoadingPanel();
  void ClickSound();
};
