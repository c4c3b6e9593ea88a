// The IK pass over a rig pose: a two-bone solver that bends arms and legs so hands and feet
// reach position and rotation goals, and a look-at that turns the head toward a point.
// Goals are in the animated object's space (model space), metres; weights 0 (pose kept) to 1.
#pragma once

#include <array>

#include "platform/anim/skeleton.h"

enum class IkLimb { LeftHand, RightHand, LeftFoot, RightFoot };
inline constexpr int kIkLimbCount = 4;

struct IkGoal {
  Vec3 position;             // where the hand or foot should be
  Quat rotation;             // its rotation in model space
  float positionWeight = 0;  // 0..1, clamped
  float rotationWeight = 0;  // 0..1, clamped
};

struct IkGoals {
  std::array<IkGoal, kIkLimbCount> limbs;
  Vec3 lookAtPosition;     // point the head turns toward
  float lookAtWeight = 0;  // 0..1, clamped

  IkGoal& operator[](IkLimb limb) { return limbs[static_cast<int>(limb)]; }
  const IkGoal& operator[](IkLimb limb) const { return limbs[static_cast<int>(limb)]; }
  bool Any() const;  // whether any weight is above 0
};

// The bones of a limb, from the root of the chain to its end.
struct LimbChain {
  HumanBone upper, lower, end;
};
LimbChain ChainOf(IkLimb limb);

// The head turns at most this far from its animated direction.
inline constexpr float kLookAtMaxDegrees = 80.0f;

// Bends `pose` (local, as AnimationMachine gives it) toward `goals`: look-at first, then feet,
// then hands. A goal out of reach stretches the limb straight toward it. Only rotations change.
void ApplyIk(const IkGoals& goals, Pose& pose);
