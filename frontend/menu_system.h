// MenuSystem: the controller of the menu scene. It owns the scene's panels and switches between
// them, shows the cash, keeps the sound and music toggles, answers the back key and starts the
// background load of the gameplay scene. The store and the level selection reach it through
// `instance`.
//
// Panels: the six main ones (menu, level selection, settings, quit, loading, store) are switched
// together by PanelActivity; privacy, feedback, hats and glasses open over them.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/per_run.h"
#include "platform/rendering.h"
#include "platform/ui.h"

class MenuSystem : public Behaviour {
 public:
  // The live menu controller: set at creation, overwritten by each new one.
  static inline SingletonSlot<MenuSystem> instance;
  // Memory of the toggles for the whole run (true: on); start touches only IsMusic.
  struct Toggles {
    bool IsSound = true;
    bool IsMusic = true;
  };
  static inline PerRunValues<Toggles> toggles_;
  static inline bool& IsSound = toggles_.IsSound;
  static inline bool& IsMusic = toggles_.IsMusic;

  // Seconds before the quit confirmation and before the gameplay load starts.
  static constexpr float kQuitDelay = 4.0f;
  static constexpr float kGameplayDelay = 2.0f;
  static constexpr int kGameplayBuildIndex = 2;

  Ref<Camera> MainCamera;  // off while the store shows
  Ref<GameObject> MenuPanel, LevelSelectionPanel, QuitPanel, LoadingPanel, StorePanel, SettingPanel;
  Ref<GameObject> PrivecyPanel, FeedBackPanel, HatsPanel, Shadespanel;
  float _TotalCash = 0;  // "TotalCash" as last read
  Ref<Text> TotalCash, TotalCash2;
  Ref<Image> Soundbtn, Musicdbtn;
  std::vector<SpriteAsset> SoundOnOff, MusicOnOff;  // element 0: the on look, 1: the off look
  Ref<GameObject> StoreElements;                    // the store stage, shown with the store panel
  std::shared_ptr<LoadOperation> asyncLoader;       // the running load of the gameplay scene

  void OnCreate() override;
  // Opens on the level selection when "isLevelSelection" is 1 (and clears it), else on the main
  // panel; creates "isLevelSelection" and "music" with 0 when absent; restores the music toggle.
  void Start() override;
  // Cash display from "TotalCash"; the back key.
  void Update() override;

  // Sets the active flags of MenuPanel, LevelSelectionPanel, SettingPanel, QuitPanel,
  // LoadingPanel and StorePanel from the matching arguments.
  void PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit, bool isLoading,
                     bool isStore);

  void MainMunuCalling();     // main panel only, time scale 1, menu camera on
  void ShowLevelSelection();  // level selection panel only
  void StartLoading();        // main panel only
  void OnclickPlay();         // main panel off; store panel and stage on; menu camera off
  void OnclickStore();        // loading panel off; store panel and stage on
  void OnClickSetting();
  void OnSettingClose();
  // Either toggle pauses or resumes all audio through the one global pause.
  void OnClickSound();
  void OnClicMusic();
  void OnClickPrivecyB();
  void OnPrivacyCloss();
  void cross();             // privacy panel off, main panel on
  void OnClickprivecy();    // browser: "privacyPolicyPage"
  void OnClickRateUs();     // browser: "gameStorePage"
  void OnClickMoreGames();  // browser: "developerPage"
  void OnClickOtherGame();  // browser: "otherGamePage"
  void ShowQuit();          // loading panel on; forQuit in 4 s
  void forQuit();           // quit panel only, unless it already shows
  void OnClickYES();        // quits the app
  void OnClickNO();         // as MainMunuCalling
  void OnHatsClick();
  void OnHatsCross();
  void OnShadesClick();
  void OnShadesCross();
  void OnFeedBackClose();
  void LoadGamePlay();   // loading panel only; loadlevelMain in 2 s
  void loadlevelMain();  // loading panel only; background load of build position 2

  static void Describe(ClassInfo<MenuSystem>& c);

 private:
  void HandleBackKey();
  // PanelActivity through the console and event lists, which pass one argument: six 0/1 digits
  // in the parameters' order ("100000" is the main panel only).
  void PanelActivityText(std::string flags);
};
