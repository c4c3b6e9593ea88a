// PlayButtonsHander: the scene's play buttons. For now it holds what the fighter enemies share: the
// hero-in-a-car flag, the blood panel that flashes when an enemy's shot lands, and the combat clips
// the enemies play on their own audio sources. The car buttons come with vehicle entry.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/per_run.h"

class PlayButtonsHander : public Behaviour {
 public:
  // The first one created while the slot was empty (or held a destroyed one).
  static inline SingletonSlot<PlayButtonsHander> Instance;

  bool CarFlag = false;        // the hero drives a car: the enemies hunt the car instead
  Ref<GameObject> BloodPanal;  // red screen flash while enemy shots land
  SoundAsset fire;             // an enemy's gunshot
  SoundAsset EnemyDamage;      // an enemy hurt by a bullet
  SoundAsset EnemyDead;        // an enemy killed by a bullet
  SoundAsset PlayerDead;       // the hero's health gone to an enemy shot
  SoundAsset PlayerDamage;     // the hero hit by an enemy shot
  SoundAsset ShoutEnemy;       // the first enemy to spot the hero

  void OnCreate() override;
  // Shows or hides the blood panel, when there is one.
  void ShowBlood(bool shown);

  static void Describe(ClassInfo<PlayButtonsHander>& c);
};
