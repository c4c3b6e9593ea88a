/*
 * Registers the character's death component and exposes its health, kill request, motion vectors
 * and camera centre as named fields; no per-frame step is defined here, so whatever reads or sets
 * these values works on the fields directly.
 */
#include "character/character_ragdoll_controller.h"

#include "character/character.h"

void CharacterRagdollController::Describe(ClassInfo<CharacterRagdollController>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &CharacterRagdollController::character)
      .Field("isAlive", &CharacterRagdollController::isAlive)
      .Field("killTrigger", &CharacterRagdollController::killTrigger)
      .Field("velocity", &CharacterRagdollController::velocity)
      .Field("newpos", &CharacterRagdollController::newpos)
      .Field("oldpos", &CharacterRagdollController::oldpos)
      .Field("health", &CharacterRagdollController::health)
      .Field("deadCameraOrbitCenter", &CharacterRagdollController::deadCameraOrbitCenter);
}
REGISTER_CLASS(CharacterRagdollController);
