// On the framework character's animated model: turns the head toward the camera's aim point,
// plants the feet on uneven ground where the animation's foot weights ask for it, and reaches the
// hands for their targets (a door handle, a weapon) as their weights rise.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

class Character;

class IKController : public Behaviour {
 public:
  Ref<Character> character;
  Ref<Animation> animator;
  Ref<Transform> lookAtTarget;  // "Look At Target", made at creation
  float lookAtWeight = 0, lookAtWeightGoal = 1;
  float rightHandWeight = 0, rightHandWeightGoal = 0;
  float leftHandWeight = 0, leftHandWeightGoal = 0;
  float handsWeightTime = 0.1f;  // seconds
  Vec3 footPosL, footPosR;
  float leftFootWeight = 0, rightFootWeight = 0;  // read from the animation every IK pass

  void SetLookAtWeight(float goal) { lookAtWeightGoal = goal; }
  // The arm poses of a firearm skill.
  void EngageArmPose();
  void DisengageArmPose();
  void EngageAim();
  void DisengageAim();

  void OnCreate() override;
  void AfterUpdate() override;
  void OnIkPass(int layer) override;
  static void Describe(ClassInfo<IKController>& c);

 private:
  void PlaceFoot(Animation& model, IkLimb foot, float weight);
};
