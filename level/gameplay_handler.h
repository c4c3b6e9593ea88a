// GameplayHandler: the level set-up of the gameplay scene. Before the first frame it picks the
// level record of the series being played, places the chosen hero and the player's car, shows the
// level's own content, resets the level counters and starts the countdown; during the level it
// switches the monster form, shows the safe place, replays the objective and does the end-of-level
// bookkeeping. Other parts reach the hero objects, the car and the canvases through `instance`.
#pragma once

#include <string>
#include <vector>

#include "common/level_cast.h"
#include "common/level_intro.h"
#include "platform/engine.h"
#include "platform/per_run.h"
#include "platform/ui.h"
#include "progress/level.h"
#include "progress/level_content.h"

class GameSystem;
class GameTimer;

class GameplayHandler : public Behaviour, public LevelCast, public LevelIntro {
 public:
  // The set-up of the current gameplay scene; taken at creation when empty or destroyed.
  static inline SingletonSlot<GameplayHandler> instance;

  Ref<GameSystem> hud;                     // the level controller
  std::vector<Level> Career_GameLevel;     // entry k is career level k+1
  std::vector<Level> OpenWorld_GameLevel;  // entry k is open-world level k+1
  std::vector<Ref<GameObject>> Player;     // one hero per "SelectedPlayer" index
  Ref<GameObject> Player_car;
  Ref<GameObject> MonsterPlayer;  // the monster form, hidden while the hero is on foot
  Ref<GameObject> PlayerCamera;
  Ref<Canvas> VUICanvas;       // touch controls
  TemplateAsset Effect;        // transformation burst
  Ref<GameObject> Transform1;  // switch-in control
  Ref<GameObject> Transform2;  // switch-back control
  // The hero's own attack buttons (fists or gun, kick, special): put away while the monster form
  // is in play, whose attack is its jump, and brought back as they were when the hero returns.
  std::vector<Ref<GameObject>> heroAttacks;
  Ref<GameObject> HometextPanel;
  Ref<GameObject> HomeText;  // its text animation plays when the safe place shows
  Ref<GameObject> Marker;    // safe-place marker
  Ref<Slider> MonsterHealth;
  Ref<GameObject> Timer;      // countdown display, shown at level start
  Ref<GameObject> GameTimer;  // carries the level timer
  Ref<Canvas> GameScreen;     // gameplay screen, off while the objective is typed
  Ref<GameObject> finish;
  TemplateAsset Gun;     // copied at the hero in career levels
  bool Dead = true;      // cleared by the controller's revive; nothing reads it
  bool isActive = true;  // false while the monster form is on
  int Level_No = 0;      // level being played, 1-based; fixed at start
  Ref<Text> Objective_text;
  Ref<GameObject> Objective_Panel;

  void OnCreate() override;
  void Start() override;

  void ActivePlayer();
  void ActiveCar();
  void ActiveLevelObject();
  void Active_Gun();
  void ActiveEnemy();
  // Lets the fighters of the record placed beyond its HuntBeyond from the hero's start know where he is.
  void SendHunters(const Level& record);
  void ActiveSafePlace();
  void ActiveNewMonster();
  void ReverseMonster();
  void PlayerParent();
  void Show_Objectives();
  void End();
  void OnClickOtherGame1();  // store pages of the "otherGamePage1" and "otherGamePage2" settings
  void OnClickOtherGame2();

  // The record being played (in the list of the current series), or nullptr before start or when
  // the list has no entry for Level_No.
  const Level* CurrentRecord() const;
  // The career record of Level_No, which the objective, enemy and safe-place steps read in either
  // mode; nullptr when the career list has none.
  const Level* CareerRecord() const;
  // What each level of both live lists holds, by the rule of progress/level_content.h.
  LevelContent::Survey Content() const;
  // The level being played has something to play (set at start; false before it).
  bool IsPlayable() const { return playable_; }
  // The level being played belongs to the open-world series (set at start).
  bool IsOpenWorld() const { return openWorld_; }
  // The hero picked by "SelectedPlayer"; nullptr when the list has none there or it is destroyed.
  GameObject* SelectedHero() const override;
  GameObject* PlayerCar() const override { return Player_car.Get(); }
  // The objective is up over a gameplay screen that is off (the objective sequence): enemies hold off.
  bool IntroShowing() const override;
  // The level timer behaviour on GameTimer; nullptr when absent.
  ::GameTimer* LevelTimer() const;

  static void Describe(ClassInfo<GameplayHandler>& c);

 private:
  Sequence ObjectiveSequence();
  Sequence HideHomeText();
  Sequence BackToMenu();                         // a short notice, then the menu
  bool openWorld_ = false;                       // the series chosen at start
  std::vector<Ref<GameObject>> attacksPutAway_;  // those of heroAttacks shown when the monster came
  bool playable_ = false;
};
