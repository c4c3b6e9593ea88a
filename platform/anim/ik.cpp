#include "platform/anim/ik.h"

#include <cmath>

namespace {

// Shortest rotation turning direction `from` onto direction `to` (both non-zero).
Quat FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  Vec3 axis = Cross(a, b);
  float sine = axis.Length(), cosine = Dot(a, b);
  if (sine < 1e-6f) {
    if (cosine > 0) return Quat::Identity();
    // Opposite directions: any axis perpendicular to `a` does.
    Vec3 side = std::fabs(a.x) < 0.9f ? Vec3::Right() : Vec3::Up();
    return Quat::AngleAxis(180.0f, Cross(a, side));
  }
  return Quat::AngleAxis(std::atan2(sine, cosine) * kRadToDeg, axis);
}

float AngleBetween(Vec3 a, Vec3 b) {  // radians
  return std::acos(Clamp(Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f));
}

// The parent's model rotation of a bone (identity for the hips).
Quat ParentRotation(const ModelPose& model, HumanBone bone) {
  std::optional<HumanBone> parent = BoneParent(bone);
  return parent ? model[*parent].rotation : Quat::Identity();
}

void TurnHead(const IkGoals& goals, Pose& pose, const ModelPose& model) {
  float weight = Clamp01(goals.lookAtWeight);
  if (weight <= 0) return;
  const BoneTransform& head = model[HumanBone::Head];
  Vec3 toTarget = goals.lookAtPosition - head.position;
  if (toTarget.LengthSquared() < 1e-8f) return;
  Vec3 facing = head.rotation * Vec3::Forward();
  float angle = std::min(AngleBetween(facing, toTarget) * kRadToDeg, kLookAtMaxDegrees);
  Vec3 axis = Cross(facing, toTarget);
  if (axis.LengthSquared() < 1e-12f) return;  // already facing it (or exactly behind)
  Quat turn = Quat::AngleAxis(angle * weight, axis);
  Quat headModel = turn * head.rotation;
  pose[HumanBone::Head].rotation =
      (ParentRotation(model, HumanBone::Head).Inverse() * headModel).Normalized();
}

// Analytic two-bone IK: first the middle joint opens or closes so the chain spans the right
// distance, then the chain's root swings the end onto the target. Works in model space and
// writes local rotations back.
void SolveLimb(IkLimb limb, const IkGoal& goal, Pose& pose, ModelPose& model) {
  float positionWeight = Clamp01(goal.positionWeight);
  float rotationWeight = Clamp01(goal.rotationWeight);
  if (positionWeight <= 0 && rotationWeight <= 0) return;
  LimbChain chain = ChainOf(limb);
  BoneTransform& a = model[chain.upper];
  BoneTransform& b = model[chain.lower];
  BoneTransform& c = model[chain.end];
  Quat parentRotation = ParentRotation(model, chain.upper);

  if (positionWeight > 0) {
    Vec3 target = Lerp(c.position, goal.position, positionWeight);
    float upperLength = (b.position - a.position).Length();
    float lowerLength = (c.position - b.position).Length();
    const float eps = 1e-4f;
    float reach = Clamp((target - a.position).Length(), std::fabs(upperLength - lowerLength) + eps,
                        upperLength + lowerLength - eps);

    Vec3 ac = c.position - a.position, ab = b.position - a.position;
    Vec3 ba = a.position - b.position, bc = c.position - b.position;
    Vec3 bendAxis = Cross(ac, ab);
    if (bendAxis.LengthSquared() < 1e-10f) {
      // A straight limb has no bend plane: knees bend forward, elbows backward, as the hips
      // face.
      bool leg = limb == IkLimb::LeftFoot || limb == IkLimb::RightFoot;
      Vec3 pole = model[HumanBone::Hips].rotation * (leg ? Vec3::Forward() : -Vec3::Forward());
      bendAxis = Cross(ac, pole);
      if (bendAxis.LengthSquared() < 1e-10f) bendAxis = Vec3::Right();
    }
    bendAxis = bendAxis.Normalized();

    float rootAngleNow = AngleBetween(ac, ab);
    float middleAngleNow = AngleBetween(ba, bc);
    float rootAngleWanted = std::acos(Clamp(
        (lowerLength * lowerLength - upperLength * upperLength - reach * reach) /
            (-2 * upperLength * reach), -1.0f, 1.0f));
    float middleAngleWanted = std::acos(Clamp(
        (reach * reach - upperLength * upperLength - lowerLength * lowerLength) /
            (-2 * upperLength * lowerLength), -1.0f, 1.0f));
    Quat rootBend = Quat::AngleAxis((rootAngleWanted - rootAngleNow) * kRadToDeg, bendAxis);
    Quat middleBend = Quat::AngleAxis((middleAngleWanted - middleAngleNow) * kRadToDeg, bendAxis);

    // Chain after bending, then the swing of the whole chain about its root.
    Vec3 bentB = a.position + rootBend * ab;
    Vec3 bentC = bentB + middleBend * (rootBend * bc);
    Quat swing = FromToRotation(bentC - a.position, target - a.position);

    a.rotation = (swing * rootBend * a.rotation).Normalized();
    b.rotation = (swing * middleBend * rootBend * b.rotation).Normalized();
    c.rotation = (swing * middleBend * rootBend * c.rotation).Normalized();
    b.position = a.position + swing * (bentB - a.position);
    c.position = a.position + swing * (bentC - a.position);
  }
  if (rotationWeight > 0) c.rotation = Slerp(c.rotation, goal.rotation, rotationWeight);

  pose[chain.upper].rotation = (parentRotation.Inverse() * a.rotation).Normalized();
  pose[chain.lower].rotation = (a.rotation.Inverse() * b.rotation).Normalized();
  pose[chain.end].rotation = (b.rotation.Inverse() * c.rotation).Normalized();
}

}  // namespace

bool IkGoals::Any() const {
  if (lookAtWeight > 0) return true;
  for (const IkGoal& g : limbs)
    if (g.positionWeight > 0 || g.rotationWeight > 0) return true;
  return false;
}

LimbChain ChainOf(IkLimb limb) {
  switch (limb) {
    case IkLimb::LeftHand: return {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand};
    case IkLimb::RightHand: return {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand};
    case IkLimb::LeftFoot: return {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot};
    case IkLimb::RightFoot: return {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot};
  }
  return {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand};
}

void ApplyIk(const IkGoals& goals, Pose& pose) {
  if (!goals.Any()) return;
  ModelPose model;
  ComputeModelPose(pose, model);
  TurnHead(goals, pose, model);
  // The limbs hang off the spine and hips, which the look-at leaves alone, so one forward pass
  // serves every chain.
  for (IkLimb limb : {IkLimb::LeftFoot, IkLimb::RightFoot, IkLimb::LeftHand, IkLimb::RightHand})
    SolveLimb(limb, goals[limb], pose, model);
}
