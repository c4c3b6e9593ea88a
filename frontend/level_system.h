// LevelSystem: the menu's level selection. A mode chooser (career, modes 2 and 3, open world) and
// the career panel with ten level buttons, usable up to the save record's career frontier.
// Choosing a career level or the open world sets the game mode and the level number that the
// gameplay scene reads, and loads that scene behind the loading panel.
//
// It sits on the menu controller's object and reaches the menu through MenuSystem::instance. The
// two level numbers are statics that outlive the menu (see progress/level_selection_state.h).
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/per_run.h"
#include "platform/ui.h"
#include "progress/level_content.h"
#include "progress/level_selection_state.h"

class LevelSystem : public Behaviour, public LevelSystemStatics {
 public:
  // The first live LevelSystem; kept until that one is destroyed.
  static inline SingletonSlot<LevelSystem> instance;

  static constexpr float kCareerLoadDelay = 5.0f;  // seconds from a level button to the load
  static constexpr int kCareerLevels = 10;

  // The career list: its children 1..10 carry the buttons of levels 1..10 (child 0 is not one).
  Ref<GameObject> LevelsButton1;
  Ref<GameObject> Mode1, Mode2, Mode3;   // the career panel and the panels of modes 2 and 3
  Ref<GameObject> Modespanle;            // the mode chooser
  Ref<Button> OpenWorldButton;           // usable only while the open-world level has content
  std::shared_ptr<LoadOperation> async;  // the running load of "Gameplay"
  int Unlockedlevels = 0;                // the saved career frontier, copied at start

  void OnCreate() override;
  // Loads the save file, copies the frontier and refreshes the buttons.
  void Start() override;

  void OnClickMode1();  // career mode; career panel shown, its buttons refreshed
  void OnClickMode2();
  void OnClickMode3();
  void OnClickLevelsBack();  // mode panels hidden, mode chooser shown
  // Career level `Levels` (1..10): loading panel, the level number to play, and LoadGame in 5 s.
  // The frontier only ever rises: a replay of an earlier level leaves it. Another press in the
  // wait overrides the level number.
  void onClickLevel(int Levels);
  void LoadGame();          // background load of "Gameplay"
  void OnClickOpenWorld();  // open-world mode at the save record's open-world level; menu's LoadGamePlay
  void OnClickNext();       // the menu's LoadGamePlay with the current numbers
  void onClickBack();       // the main panel, time scale 1, menu camera on

  static void Describe(ClassInfo<LevelSystem>& c);

  // Buttons up to the saved frontier are usable when their level has content, the others locked;
  // the open-world button by its level's content.
  void RefreshButtons();
  LevelContent::Survey content;  // what the gameplay scene's levels hold, read at start
};
