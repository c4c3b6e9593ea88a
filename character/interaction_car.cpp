/*
 * Plays the car's side of an interaction: door animation, camera centre, and the right hand on the
 * door handle. ReachInteraction sets these up, RetrieveControlToCharacter releases the hand, and
 * InterruptInteraction starts the way out if the car is slow enough.
 */
#include "character/interaction_car.h"

#include "character/camera_controller.h"
#include "character/character.h"
#include "character/character_interaction.h"
#include "character/ik_controller.h"

void InteractionCar::ReachInteraction(Character& character) {
  if (frontLeftDoor) frontLeftDoor->SetTrigger("DoorIn");
  if (character.cameraController) character.cameraController->ChangeOrbitCenter(cameraCenter.Get());
  if (character.originalParent && interactionStartCollider) {
    // Attached to the start volume's transform, the rig moves along with it.
    character.originalParent->SetParent(&interactionStartCollider->GetTransform(), true);
  }
  Transform* hand = character.rightHandIKTarget.Get();
  if (doorHandle && hand && character.ik) {
    hand->SetParent(doorHandle.Get(), false);
    hand->SetLocalPosition(Vec3::Zero());
    hand->SetLocalRotation(Quat::Identity());
    // Only the goal is set; IKController raises the weight over the next frames, so the hand
    // glides to the handle.
    character.ik->rightHandWeightGoal = 1;
  }
}

void InteractionCar::RetrieveControlToCharacter(Character& character) {
  InteractiveObject::RetrieveControlToCharacter(character);
  if (doorHandle && character.ik) character.ik->rightHandWeightGoal = 0;
}

void InteractionCar::InterruptInteraction(Character& character) {
  isAvailable = true;
  // At kLeaveSpeed or above the interaction state and camera stay as they are. An unset car counts
  // as slow enough.
  if (car && car->Speed() >= kLeaveSpeed) return;
  if (character.animator) character.animator->SetTrigger(animatorTriggerInterrupt);
  if (frontLeftDoor) frontLeftDoor->SetTrigger("DoorOut");
  if (character.cameraController) character.cameraController->ChangeOrbitCenter(character.cameraCenter.Get());
  if (character.interaction)
    character.interaction->SetState(CharacterInteraction::State::InterruptInteraction);
}

void InteractionCar::Describe(ClassInfo<InteractionCar>& c) {
  c.Inherit<InteractiveObject>()
      .Field("frontLeftDoor", &InteractionCar::frontLeftDoor)
      .Field("car", &InteractionCar::car)
      .Field("cameraCenter", &InteractionCar::cameraCenter)
      .Field("animatorTriggerInterrupt", &InteractionCar::animatorTriggerInterrupt)
      .Field("isPassenger", &InteractionCar::isPassenger)
      .Field("doorHandle", &InteractionCar::doorHandle);
}
REGISTER_CLASS(InteractionCar);
