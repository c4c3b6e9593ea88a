// On the framework character's animated model: the operations the clips' events call, passed on
// to the interaction system, the inventory, the hand-held models and the weapon skill.
#pragma once

#include "platform/engine.h"

class Character;

class AnimatorEvents : public Behaviour {
 public:
  Ref<Character> character;

  void StartInteraction();
  void RetrieveControlToCharacter();
  void PlayInteractionAudio();
  void ReleaseRightHand();
  void UseItemFinished();
  void ShowItem();
  void HideItem();
  void SetMeleeTrue();
  void SetMeleeFalse();
  void EngageArmPose();
  void TakeNext();
  void ReloadFinish();
  void ReloadClipDraw();
  void ReloadClipOut();
  void ReloadClipIn();
  void ReloadBreechMechanism();
  void PlayMeleeSound();
  void UnholsterWeapon(int weaponIndex);
  void HolsterWeapon(int weaponIndex);

  static void Describe(ClassInfo<AnimatorEvents>& c);
};
