/*
 * Runs an interaction as a sequence of states, from finding a nearby object to giving the body
 * back. Trigger callbacks keep the list of reachable objects, and Update picks the closest.
 * StartGoToInteraction sends the character walking, or goes straight to ReachInteraction if the
 * start volume is already reached. StartInteraction then enters Interact or ContinuouslyInteract,
 * and RetrieveControlToCharacter returns to Move. Over that span currentInteractiveObject names
 * the object in use, while canControl and followPhysics tell the character whether to obey, walk
 * or leave the model to the animation.
 */
#include "character/character_interaction.h"

#include "character/camera_controller.h"
#include "character/cgui.h"
#include "character/character.h"
#include "character/ik_controller.h"
#include "common/scene_lookup.h"

void CharacterInteraction::Update() {
  if (calculateClosest) CalculateClosestInteractiveObject();
  if (startLerpCharacterLocationTrigger) {
    // Cleared before the checks, so one reach starts at most one blend.
    startLerpCharacterLocationTrigger = false;
    InteractiveObject* current = currentInteractiveObject.Get();
    if (current && current->interactionStartCollider && character->animator) {
      StartSequence(LerpCharacterLocation(&character->animator->GetTransform(),
                                          &current->interactionStartCollider->GetTransform(),
                                          characterLerpTime));
    }
  }
}

void CharacterInteraction::CalculateClosestInteractiveObject() {
  // An empty list drops the current object as well, so this search has to stay off while an
  // interaction is under way.
  if (availableInteractiveObjects.empty()) {
    closestInteractiveObject = nullptr;
    currentInteractiveObject = nullptr;
    return;
  }
  const Vec3 here = character->GetTransform().Position();
  InteractiveObject* best = nullptr;
  float bestDistance = 0;
  for (const auto& ref : availableInteractiveObjects) {
    InteractiveObject* object = ref.Get();
    // Destroyed objects may remain in the list and are passed over.
    if (!object) continue;
    const float d = Distance(object->GetTransform().Position(), here);
    if (!best || d < bestDistance) {  // of equal distances the earlier one stays
      best = object;
      bestDistance = d;
    }
  }
  closestInteractiveObject = best;
}

bool CharacterInteraction::IsCurrentStartVolume(const Collider& other) const {
  InteractiveObject* current = currentInteractiveObject.Get();
  return current && current->interactionStartCollider.Get() == &other;
}

// Does nothing if the object is not listed.
void CharacterInteraction::Forget(InteractiveObject* object) {
  std::erase(availableInteractiveObjects, Ref<InteractiveObject>(object));
}

// Repeats while the overlap lasts, so a listed object drops out when something blocks the line to
// it and returns once the line is clear. Trigger volumes do not count as blockers.
void CharacterInteraction::OnTriggerStay(Collider& other) {
  InteractiveObject* object = other.GetGameObject().GetComponent<InteractiveObject>();
  if (state == State::Move && object) {
    const Vec3 from = character->GetTransform().Position();
    const bool blocked =
        Physics::Linecast(from, object->GetTransform().Position(),
                          static_cast<uint32_t>(blockerDetectionLayerMask), TriggerQuery::Ignore);
    const bool listed = std::find(availableInteractiveObjects.begin(), availableInteractiveObjects.end(),
                                  Ref<InteractiveObject>(object)) != availableInteractiveObjects.end();
    if (blocked) {
      Forget(object);
    } else if (!listed) {
      // The listed check above keeps repeated callbacks from adding duplicates.
      availableInteractiveObjects.emplace_back(object);
    }
  }
  if (IsCurrentStartVolume(other)) {
    if (state == State::WalkToInteraction) {
      // Set before the call, so the next callback for this volume does not reach it again.
      state = State::ReachInteraction;
      ReachInteraction();
    }
    isSmallTriggerReached = true;
  }
}

void CharacterInteraction::OnTriggerExit(Collider& other) {
  if (InteractiveObject* object = other.GetGameObject().GetComponent<InteractiveObject>()) Forget(object);
  if (IsCurrentStartVolume(other)) isSmallTriggerReached = false;
}

// A missing or unavailable object, or a state other than Move, is refused silently; only failed
// conditions play the sound.
void CharacterInteraction::StartGoToInteraction(InteractiveObject* interactiveObject) {
  if (!interactiveObject || state != State::Move || !interactiveObject->isAvailable) return;
  Character& who = *character;
  if (!interactiveObject->InteractionConditionsCheck(who)) {
    if (who.gui) who.gui->PlayFailSound();
    return;
  }
  currentInteractiveObject = interactiveObject;
  // Both calls come before the start volume's position is read, so the walk goes to wherever the
  // volume stands after them.
  interactiveObject->StartGoToInteraction(who);
  interactiveObject->MoveColliders(who);
  if (isSmallTriggerReached) {
    state = State::ReachInteraction;
    ReachInteraction();
  } else {
    who.canControl = false;
    who.moveTarget->SetPosition(
        SceneLookup::Required(interactiveObject->interactionStartCollider.Get()).GetTransform().Position());
    state = State::WalkToInteraction;
  }
  // The search must stop before the list is emptied, or the next Update would clear
  // currentInteractiveObject in the middle of the walk.
  calculateClosest = false;
  availableInteractiveObjects.clear();
  closestInteractiveObject = nullptr;
}

// A held body is kinematic and its collider a trigger, so forces do not move it and it does not
// push against the scene.
void CharacterInteraction::SetBodyHeld(bool held) {
  Character& who = *character;
  if (Rigidbody* body = who.Body()) body->SetKinematic(held);
  if (Collider* collider = who.BodyCollider()) collider->isTrigger = held;
}

// Puts the body on the start pose at once, while the model is eased there by the blend Update
// starts. With followPhysics off, ReadCommands no longer walks the character to the move target.
void CharacterInteraction::ReachInteraction() {
  Character& who = *character;
  if (InteractiveObject* current = currentInteractiveObject.Get()) {
    if (who.ik) who.ik->lookAtWeightGoal = 0;
    who.followPhysics = false;
    SetBodyHeld(true);
    Transform& start = SceneLookup::Required(current->interactionStartCollider.Get()).GetTransform();
    who.GetTransform().SetPositionAndRotation(start.Position(), start.Rotation());
    startLerpCharacterLocationTrigger = true;
    if (who.animator) who.animator->SetTrigger(current->animatorTriggerStart);
    current->ReachInteraction(who);
  }
  who.StopCharacter();
}

// Accepted only from ReachInteraction, so a repeated call is ignored. The state changes before the
// object is told, so the object already sees the new one.
void CharacterInteraction::StartInteraction() {
  if (state != State::ReachInteraction) return;
  InteractiveObject* current = currentInteractiveObject.Get();
  if (current && current->isInterruptable) {
    state = State::ContinuouslyInteract;
    currentInterruptable = current;
  } else {
    state = State::Interact;
  }
  if (current) current->StartInteraction(*character);
}

// A walk is cancelled here and the object made available again. A continuous interaction is left
// to the object, and other states ignore the call.
void CharacterInteraction::InterruptInteraction() {
  if (state == State::WalkToInteraction) {
    InterruptGoToInteraction();
    if (currentInteractiveObject) currentInteractiveObject->isAvailable = true;
  } else if (state == State::ContinuouslyInteract) {
    if (currentInterruptable) currentInterruptable->InterruptInteraction(*character);
  }
}

void CharacterInteraction::HandBackBody() {
  Character& who = *character;
  who.canControl = true;
  who.followPhysics = true;
  if (who.ik) who.ik->lookAtWeightGoal = 1;
  SetBodyHeld(false);
  // The rig root is detached before the model's pose is read below.
  if (who.originalParent) who.originalParent->SetParent(nullptr, true);
  if (who.animator) {
    Transform& model = who.animator->GetTransform();
    // The animation may have carried the model away from the held body, so the body moves to the
    // model. The heading matches too, which keeps the character from turning back to an old
    // direction.
    who.GetTransform().SetPositionAndRotation(model.Position(), model.Rotation());
    who.horizontalForward = model.Forward();
    who.GetTransform().SetForward(who.horizontalForward);
  }
  who.horizontalForward.y = 0;
}

void CharacterInteraction::InterruptGoToInteraction() {
  // Must precede HandBackBody: it zeroes the heading, which HandBackBody then sets from the model.
  character->StopCharacter();
  HandBackBody();
  calculateClosest = true;
  state = State::Move;
}

// A continuous interaction has to leave ContinuouslyInteract before this call takes effect.
void CharacterInteraction::RetrieveControlToCharacter() {
  if (state != State::Interact && state != State::InterruptInteraction) return;
  state = State::Move;
  InteractiveObject* current = currentInteractiveObject.Get();
  if (!current) return;
  calculateClosest = true;
  if (current->isPickable) Forget(current);
  current->RetrieveControlToCharacter(*character);
  HandBackBody();
  // The next interaction walks to its start volume unless OnTriggerStay reports it reached first.
  isSmallTriggerReached = false;
}

void CharacterInteraction::PlayInteractionAudio() {
  if (InteractiveObject* current = currentInteractiveObject.Get()) current->PlayInteractionAudio(*character);
}

Sequence CharacterInteraction::LerpCharacterLocation(Ref<Transform> node, Ref<Transform> target, float time) {
  float p = 0;
  const float rate = time > 0 ? 1 / time : 0;
  while (node && target) {
    if (p >= 1) break;
    p = time > 0 ? std::min(p + Time::DeltaTime() * rate, 1.0f) : 1.0f;
    const Quat from = node->Rotation();
    Quat to = target->Rotation();
    // The short way round: a rotation and its negation are the same turn.
    if (Dot(from, to) < 0) to = {-to.x, -to.y, -to.z, -to.w};
    // Blending by component shortens the quaternion, hence the normalizing below.
    const Quat blended{from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p,
                       from.z + (to.z - from.z) * p, from.w + (to.w - from.w) * p};
    node->SetPositionAndRotation(Lerp(node->Position(), target->Position(), p), blended.Normalized());
    co_await NextFrame();
  }
}

// ReachInteraction and InterruptGoToInteraction check no state themselves, so whoever calls them
// by name must pick the right moment.
void CharacterInteraction::Describe(ClassInfo<CharacterInteraction>& c) {
  c.Inherit<Behaviour>()
      .Field("state", &CharacterInteraction::state)
      .Field("character", &CharacterInteraction::character)
      .Field("characterLerpTime", &CharacterInteraction::characterLerpTime)
      .Field("closestInteractiveObject", &CharacterInteraction::closestInteractiveObject)
      .Field("currentInteractiveObject", &CharacterInteraction::currentInteractiveObject)
      .Field("availableInteractiveObjects", &CharacterInteraction::availableInteractiveObjects)
      .Field("isSmallTriggerReached", &CharacterInteraction::isSmallTriggerReached)
      .Field("calculateClosest", &CharacterInteraction::calculateClosest)
      .Field("startLerpCharacterLocationTrigger", &CharacterInteraction::startLerpCharacterLocationTrigger)
      .Field("blockerDetectionLayerMask", &CharacterInteraction::blockerDetectionLayerMask)
      .Field("currentInterruptable", &CharacterInteraction::currentInterruptable)
      .Op("StartInteraction", &CharacterInteraction::StartInteraction)
      .Op("RetrieveControlToCharacter", &CharacterInteraction::RetrieveControlToCharacter)
      .Op("PlayInteractionAudio", &CharacterInteraction::PlayInteractionAudio)
      .Op("InterruptInteraction", &CharacterInteraction::InterruptInteraction)
      .Op("InterruptGoToInteraction", &CharacterInteraction::InterruptGoToInteraction)
      .Op("ReachInteraction", &CharacterInteraction::ReachInteraction)
      .Op("CalculateClosestInteractiveObject", &CharacterInteraction::CalculateClosestInteractiveObject);
}
REGISTER_CLASS(CharacterInteraction);
