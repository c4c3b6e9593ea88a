/*
 * Passes operations that are called by name on to the systems reached through `character`.
 * Interaction calls go to the character's interaction component and weapon calls to its skill,
 * each looked up afresh on every call, so nothing is cached here. Item events work on the
 * inventory and the hand-held models, and the melee pair sets an animator flag. `character` has to
 * be set before the first event, since the methods go straight through it.
 */
#include "character/animator_events.h"

#include "character/character.h"
#include "character/character_interaction.h"
#include "character/ik_controller.h"
#include "character/inventory.h"
#include "character/skill.h"
#include "common/scene_lookup.h"

namespace {
// The skill sits behind the character's `weaponsController` link. It is fetched through Required,
// unlike the IK link, which the events below test and may find empty.
Skill& SkillOf(const Ref<Character>& who) { return SceneLookup::Required(who->weaponsController.Get()); }
CharacterInteraction& InteractionOf(const Ref<Character>& who) {
  return SceneLookup::Required(who->interaction.Get());
}
}  // namespace

void AnimatorEvents::StartInteraction() { InteractionOf(character).StartInteraction(); }
void AnimatorEvents::RetrieveControlToCharacter() { InteractionOf(character).RetrieveControlToCharacter(); }
void AnimatorEvents::PlayInteractionAudio() { InteractionOf(character).PlayInteractionAudio(); }
// A hand that reached for a door handle lets go once the body is through the door.
void AnimatorEvents::ReleaseRightHand() {
  // Without an IK controller there is no hand weight to release, so the event does nothing.
  if (character->ik) character->ik->rightHandWeightGoal = 0;
}

void AnimatorEvents::UseItemFinished() {
  // The look-at goal is optional, but the inventory is required: a character without IK still uses
  // its item.
  if (character->ik) character->ik->lookAtWeightGoal = 1;
  SceneLookup::Required(character->inventory.Get()).UseSelectedItem();
}

// Shows the selected model and leaves the others as they are. With three models in the list, index
// 2 shows the third, while -1 or 3 shows nothing.
void AnimatorEvents::ShowItem() {
  const int index = SceneLookup::Required(character->inventory.Get()).selectedItemVisualIndex;
  auto& held = character->ItemsInHand;
  if (index >= 0 && index < int(held.size()) && held[index]) held[index]->SetActive(true);
}

// Hides the whole list and not just the selected model, so a selection that changed since ShowItem
// leaves nothing visible.
void AnimatorEvents::HideItem() {
  for (auto& item : character->ItemsInHand)
    if (item) item->SetActive(false);
}

// The flag holds until the opposite event sets it, so a clip that raises it needs a later event to
// lower it.
void AnimatorEvents::SetMeleeTrue() { character->animator->SetBool("IsMelee", true); }
void AnimatorEvents::SetMeleeFalse() { character->animator->SetBool("IsMelee", false); }
void AnimatorEvents::EngageArmPose() { SkillOf(character).EngageArmPose(); }
void AnimatorEvents::TakeNext() { SkillOf(character).TakeNext(); }
void AnimatorEvents::ReloadFinish() { SkillOf(character).ReloadFinish(); }
void AnimatorEvents::ReloadClipDraw() { SkillOf(character).ReloadClipDraw(); }
void AnimatorEvents::ReloadClipOut() { SkillOf(character).ReloadClipOut(); }
void AnimatorEvents::ReloadClipIn() { SkillOf(character).ReloadClipIn(); }
void AnimatorEvents::ReloadBreechMechanism() { SkillOf(character).ReloadBreechMechanism(); }
void AnimatorEvents::PlayMeleeSound() { SkillOf(character).PlayMeleeSound(); }
// The index goes through unchecked; its valid range is the skill's to decide.
void AnimatorEvents::UnholsterWeapon(int weaponIndex) { SkillOf(character).UnholsterWeapon(weaponIndex); }
void AnimatorEvents::HolsterWeapon(int weaponIndex) { SkillOf(character).HolsterWeapon(weaponIndex); }

// The strings are the names callers use, so renaming one means renaming it in the clips' events
// too.
void AnimatorEvents::Describe(ClassInfo<AnimatorEvents>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &AnimatorEvents::character)
      .Op("StartInteraction", &AnimatorEvents::StartInteraction)
      .Op("RetrieveControlToCharacter", &AnimatorEvents::RetrieveControlToCharacter)
      .Op("PlayInteractionAudio", &AnimatorEvents::PlayInteractionAudio)
      .Op("ReleaseRightHand", &AnimatorEvents::ReleaseRightHand)
      .Op("UseItemFinished", &AnimatorEvents::UseItemFinished)
      .Op("ShowItem", &AnimatorEvents::ShowItem)
      .Op("HideItem", &AnimatorEvents::HideItem)
      .Op("SetMeleeTrue", &AnimatorEvents::SetMeleeTrue)
      .Op("SetMeleeFalse", &AnimatorEvents::SetMeleeFalse)
      .Op("EngageArmPose", &AnimatorEvents::EngageArmPose)
      .Op("TakeNext", &AnimatorEvents::TakeNext)
      .Op("ReloadFinish", &AnimatorEvents::ReloadFinish)
      .Op("ReloadClipDraw", &AnimatorEvents::ReloadClipDraw)
      .Op("ReloadClipOut", &AnimatorEvents::ReloadClipOut)
      .Op("ReloadClipIn", &AnimatorEvents::ReloadClipIn)
      .Op("ReloadBreechMechanism", &AnimatorEvents::ReloadBreechMechanism)
      .Op("PlayMeleeSound", &AnimatorEvents::PlayMeleeSound)
      .Op("UnholsterWeapon", &AnimatorEvents::UnholsterWeapon)
      .Op("HolsterWeapon", &AnimatorEvents::HolsterWeapon);
}
REGISTER_CLASS(AnimatorEvents);
