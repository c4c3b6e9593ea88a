// PlayButtonsHander: the scene's play buttons. At level start it chooses fists or the gun by the
// game mode; the car-in and car-out buttons switch the on-screen controls between the on-foot and
// in-car sets (the set changes 2 s after the press, while the hero gets in or out) and keep the
// hero-in-a-car flag that the enemies and the car-entry bridge read. It also holds the blood panel
// and the combat clips the fighter enemies play on their own audio sources.
#pragma once

#include <vector>

#include "character/car_buttons.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/per_run.h"

class PlayButtonsHander : public CarButtons {
 public:
  // The first one created while the slot was empty (or held a destroyed one).
  static inline SingletonSlot<PlayButtonsHander> Instance;

  Ref<GameObject> Punch;       // punch button
  Ref<GameObject> Shoot;       // shoot button
  Ref<GameObject> BloodPanal;  // red screen flash while enemy shots land
  Ref<GameObject> CarIn;       // car-enter button, offered by the car's entry volume
  Ref<GameObject> aim;         // aim button (the gun's button in a career level)
  bool Race = false, Back = false, Right = false, Left = false;  // not read
  std::vector<Ref<GameObject>> CarControll;                      // the in-car control widgets
  std::vector<Ref<GameObject>> TPControll;                       // the on-foot control widgets
  bool haveGun = false;                                          // the hero fights with the gun in this level
  SoundAsset fire;                                               // an enemy's gunshot
  SoundAsset EnemyDamage;                                        // an enemy hurt by a bullet
  SoundAsset EnemyDead;                                          // an enemy killed by a bullet
  SoundAsset PlayerDead;                                         // the hero's health gone to an enemy shot
  SoundAsset PlayerDamage;                                       // the hero hit by an enemy shot
  SoundAsset ShoutEnemy;                                         // the first enemy to spot the hero

  // The car-in button: car controls 2 s later.
  void CarEnter();
  // Delayed "Enter": shows the car controls.
  void Enter();
  // The car-out button: ignored while the current car moves faster than 1 km/h.
  void CarExit();
  // Delayed "Exit": shows the on-foot controls and the fighting button.
  void Exit();
  // Shows or hides the blood panel, when there is one.
  void ShowBlood(bool shown);

  void OnCreate() override;
  void Start() override;
  static void Describe(ClassInfo<PlayButtonsHander>& c);

 private:
  void ShowFightingButton();
};
