// A usable object in the world for the framework character: where its use starts (a small start
// volume whose pose is the start pose), which animation trigger begins it, and the hooks the
// interaction system calls along the way. Kinds override the hooks they need.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/physics.h"

class Character;

class InteractiveObject : public Behaviour {
 public:
  Ref<Collider> interactionStartCollider;  // the start spot; its pose is the start pose
  std::string animatorTriggerStart;        // fired on the character when the start spot is reached
  std::string description;                 // label shown by the GUI
  Ref<Transform> GUIPosition;              // where the GUI draws the object's marker
  bool isInterruptable = false;            // lasts until interrupted instead of ending by itself
  bool isPickable = false;                 // leaves the available list when its use ends
  bool isAvailable = true;

  bool GetAvailability() const { return isAvailable; }
  void SetAvailability(bool av) { isAvailable = av; }

  virtual bool InteractionConditionsCheck(Character& /*character*/) { return true; }
  virtual void PlayInteractionAudio(Character& /*character*/) {}
  virtual void MoveColliders(Character& /*character*/) {}
  virtual void StartGoToInteraction(Character& /*character*/) { isAvailable = false; }
  virtual void ReachInteraction(Character& /*character*/) {}
  virtual void StartInteraction(Character& /*character*/) {}
  virtual void InterruptInteraction(Character& /*character*/) { isAvailable = true; }
  virtual void RetrieveControlToCharacter(Character& /*character*/) { isAvailable = true; }
  virtual void DropItem(Character& /*character*/) { isAvailable = true; }

  static void Describe(ClassInfo<InteractiveObject>& c);
};
