// The weapon-skill interface of the framework character. The base skill is unarmed: it never aims,
// is never armed and never reloads, and lets every interaction start; a firearm skill overrides it.
// SkillFirearmsVariables holds the data such a skill would use.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

class Character;

struct WeaponSettings {
  std::string name;
  Ref<Transform> aim, leftHandAim, rightHandAim, leftHandArmed, fromRifleToCamTarget, slotSpine, slotHand;
  Ref<GameObject> magazineInHand;
  int magazinesCount = 0;
  int slotIndex = 0;
  static void Describe(ClassInfo<WeaponSettings>& c);
};

class SkillFirearmsVariables : public Behaviour {
 public:
  int magazinesCount = 0;
  int magazinesMax = 0;
  std::vector<WeaponSettings> weapons;
  std::string currentFirearmIndicator;  // shown by the character's GUI
  static void Describe(ClassInfo<SkillFirearmsVariables>& c);
};

class Skill : public Behaviour {
 public:
  Ref<Character> character;
  Ref<SkillFirearmsVariables> skillFirearmsVariables;

  virtual void SetShootTrigger(bool /*value*/) {}
  virtual bool GetShootTrigger() { return false; }
  virtual bool GetIsAim() { return false; }
  virtual void SetIsAim(bool /*value*/) {}
  virtual bool GetIsArmed() { return false; }
  virtual void SetIsShootHold(bool /*value*/) {}
  virtual bool GetIsReloadWeapon() { return false; }
  virtual void NextFireMode() {}
  virtual void ReloadClipOut() {}
  virtual void ReloadClipIn() {}
  virtual void ReloadBreechMechanism() {}
  virtual void PlayMeleeSound() {}
  virtual void PickUpFirearm(GameObject* /*pickedUpFirearm*/) {}
  virtual void DropItemInHands() {}
  virtual int GetMagazinesCount(int /*firearmIndex*/) { return 0; }
  virtual bool MagazinePickUpCheck() { return false; }
  virtual void ReloadWeapon() {}
  virtual void ReloadFinish() {}
  virtual void EngageArmPose() {}
  virtual void WeaponSlot(int /*index*/) {}
  virtual void Disarm() {}
  virtual void StartGoToInteraction() {}
  virtual bool CheckIfCanStartGoToInteraction() { return true; }
  virtual void TakeNext() {}
  virtual void ReloadClipDraw() {}
  virtual void UnholsterWeapon(int /*index*/) {}
  virtual void HolsterWeapon(int /*index*/) {}
  virtual Transform* GetRightHandAim() { return nullptr; }
  virtual Transform* GetLeftHandAim() { return nullptr; }
  virtual void AddMagazine(const std::string& /*magazineFirearmName*/) {}
  virtual int GetWeaponIndex() { return 0; }
  virtual int FindWeaponIndex(const std::string& /*name*/) { return 0; }
  virtual void SetCharacterToFirearm(GameObject* /*firearmGO*/, int /*weaponIndex*/) {}
  virtual Transform* GetCurrentFirearmLeftHandArmed() { return nullptr; }
  virtual bool GetIsShootHold() { return false; }
  virtual void Shoot() {}

  static void Describe(ClassInfo<Skill>& c);
};
