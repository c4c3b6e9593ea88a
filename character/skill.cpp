/*
 * Describes the weapon data and the skill to the class system by name. The behaviour itself is in
 * the header's virtual methods, which do nothing or return neutral defaults until a skill
 * overrides them.
 */
#include "character/skill.h"

#include "character/character.h"

// A plain struct rather than a behaviour, so it inherits no description and is not registered as a
// class; it is reached as an element of the weapons list.
void WeaponSettings::Describe(ClassInfo<WeaponSettings>& c) {
  c.Field("name", &WeaponSettings::name)
      .Field("aim", &WeaponSettings::aim)
      .Field("leftHandAim", &WeaponSettings::leftHandAim)
      .Field("rightHandAim", &WeaponSettings::rightHandAim)
      .Field("leftHandArmed", &WeaponSettings::leftHandArmed)
      .Field("fromRifleToCamTarget", &WeaponSettings::fromRifleToCamTarget)
      .Field("slotSpine", &WeaponSettings::slotSpine)
      .Field("slotHand", &WeaponSettings::slotHand)
      .Field("magazineInHand", &WeaponSettings::magazineInHand)
      .Field("magazinesCount", &WeaponSettings::magazinesCount)
      .Field("slotIndex", &WeaponSettings::slotIndex);
}

void SkillFirearmsVariables::Describe(ClassInfo<SkillFirearmsVariables>& c) {
  c.Inherit<Behaviour>()
      .Field("magazinesCount", &SkillFirearmsVariables::magazinesCount)
      .Field("magazinesMax", &SkillFirearmsVariables::magazinesMax)
      .Field("weapons", &SkillFirearmsVariables::weapons)
      .Field("currentFirearmIndicator", &SkillFirearmsVariables::currentFirearmIndicator);
}
REGISTER_CLASS(SkillFirearmsVariables);

// The operations are bound to virtual methods, so calling one through its member pointer runs the
// override of the actual skill.
void Skill::Describe(ClassInfo<Skill>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &Skill::character)
      .Field("skillFirearmsVariables", &Skill::skillFirearmsVariables)
      .Op("NextFireMode", &Skill::NextFireMode)
      .Op("ReloadWeapon", &Skill::ReloadWeapon)
      .Op("Disarm", &Skill::Disarm)
      .Op("Shoot", &Skill::Shoot);
}
REGISTER_CLASS(Skill);
