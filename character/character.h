// The framework character: a physics body steered by a heading vector, with an animated model
// that follows it and is driven by named animation parameters. It obeys the user's commands, or
// walks by itself to a move target when an interaction calls it there, or holds still while an
// interaction's animation moves the model. It wires its parts to each other at creation.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

class AnimatorEvents;
class AnimatorMovement;
class CameraController;
class CameraOrbitCenterInfo;
class CarController;
class CGUI;
class CharacterInteraction;
class CharacterRagdollController;
class IKController;
class InputManager;
class InteractiveObject;
class Inventory;
class Skill;
class SkillFirearmsVariables;

// The animation's speed units of the locomotion commands.
inline constexpr float kWalkSpeed = 1.522809f;
inline constexpr float kRunSpeed = 5.204679f;

class Character : public Behaviour {
 public:
  Ref<Animation> animator;  // designer-set: the animated model
  Ref<AnimatorEvents> animatorEvents;
  Ref<AnimatorMovement> animatorMovement;
  Ref<InputManager> input;
  Ref<CharacterInteraction> interaction;
  Ref<Skill> weaponsController;
  Ref<SkillFirearmsVariables> skillFirearmsVariables;
  Ref<CharacterRagdollController> ragdoll;
  Ref<Inventory> inventory;
  Ref<IKController> ik;
  float vertical = 0;  // forward command: kWalkSpeed, kRunSpeed, negative backward, 0 stand
  float horizontal = 0;
  bool isMove = false;
  float moveDampTime = 0.1f;  // seconds, for the damped float parameters
  Ref<CGUI> gui;
  Ref<CameraController> cameraController;
  Ref<Transform> moveTarget;                // "Move Target": where the character walks when it does not obey
  bool canControl = true;                   // the user's commands steer the character
  bool followPhysics = true;                // the body leads and the model follows
  Vec3 horizontalForward;                   // the desired heading, levelled before use
  Ref<CameraOrbitCenterInfo> cameraCenter;  // the character's own orbit centre
  Ref<Transform> cameraTarget;              // "Camera Target", shared with the camera
  float aimAngle = 90;                      // camera view against straight down, degrees
  Ref<CarController> carController;         // optional: drives "Steering"
  int footPlacementLayer = -1;              // layers the foot rays may hit (bits)
  Vec3 footOffset;
  Ref<Transform> targetTransform;  // designer-set: the heading target the body turns toward
  float rotateSmoothnessAim = 0.1f;
  Vec3 jumpForce;
  Ref<Transform> originalParent;  // the rig root: the body's parent at creation
  std::vector<Ref<GameObject>> ItemsInHand;
  Ref<Transform> leftHandIKTarget, rightHandIKTarget;

  void StartGoToInteraction(InteractiveObject* interactiveObject);
  void InterruptInteraction();
  void Shoot();
  void NextFireMode();
  void UseItem();
  void SwitchControl(bool switcher);
  void StopCharacter();
  void Jump();

  Rigidbody* Body() const { return GetGameObject().GetComponent<Rigidbody>(); }
  Collider* BodyCollider() const;

  void OnCreate() override;
  void Update() override;
  static void Describe(ClassInfo<Character>& c);

 private:
  void ReadCommands();
  void WriteParameters();
};
