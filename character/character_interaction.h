// The framework character's use of interactive objects: keeps the objects near and in sight,
// picks the closest, walks the character to an object's start spot, snaps the body into the start
// pose, slides the animated model into place, lets the object's animation run, and gives control
// back when the animation says so.
#pragma once

#include <vector>

#include "character/interactive_object.h"
#include "platform/engine.h"
#include "platform/physics.h"

class Character;

class CharacterInteraction : public Behaviour {
 public:
  enum class State {
    Move = 0,                  // free; the user controls the character
    WalkToInteraction = 1,     // walking to the object's start spot
    ReachInteraction = 2,      // at the start spot, the start animation is beginning
    Interact = 3,              // a one-shot interaction is playing
    ContinuouslyInteract = 4,  // lasts until interrupted
    InterruptInteraction = 5,  // the interruption animation is playing
  };

  State state = State::Move;
  Ref<Character> character;
  float characterLerpTime = 0.5f;  // seconds of the model's slide into the start pose
  Ref<InteractiveObject> closestInteractiveObject;
  Ref<InteractiveObject> currentInteractiveObject;
  std::vector<Ref<InteractiveObject>> availableInteractiveObjects;  // in reach and in sight
  bool isSmallTriggerReached = false;  // inside the current object's start volume
  bool calculateClosest = true;
  bool startLerpCharacterLocationTrigger = false;
  int blockerDetectionLayerMask = -1;  // what blocks the sight line to an object (bits)
  Ref<InteractiveObject> currentInterruptable;

  State GetState() const { return state; }
  void SetState(State st) { state = st; }
  void StartGoToInteraction(InteractiveObject* interactiveObject);
  void StartInteraction();
  void RetrieveControlToCharacter();
  void PlayInteractionAudio();
  void InterruptInteraction();
  void InterruptGoToInteraction();
  void ReachInteraction();
  void CalculateClosestInteractiveObject();
  Sequence LerpCharacterLocation(Ref<Transform> node, Ref<Transform> target, float time);

  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  static void Describe(ClassInfo<CharacterInteraction>& c);

 private:
  bool IsCurrentStartVolume(const Collider& other) const;
  void Forget(InteractiveObject* object);
  // Back to the user's control: body solid again, rig detached, body onto the model.
  void HandBackBody();
  void SetBodyHeld(bool held);
};

template <>
struct EnumNames<CharacterInteraction::State> {
  static std::string TypeName() { return "interaction state"; }
  static std::vector<std::pair<const char*, int>> Values() {
    return {{"Move", 0},     {"WalkToInteraction", 1},    {"ReachInteraction", 2},
            {"Interact", 3}, {"ContinuouslyInteract", 4}, {"InterruptInteraction", 5}};
  }
};
