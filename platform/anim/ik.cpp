#include "platform/anim/ik.h"

#include <cmath>

#include "platform/anim/quat_ops.h"

using quat_ops::Conjugate;
using quat_ops::Mul;
using quat_ops::Normalize;
using quat_ops::Rotate;

namespace {

// Shortest rotation turning direction `from` onto direction `to` (both non-zero), without
// trigonometry: the half-way quaternion (cross, 1 + dot), normalised.
Quat FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float cosine = Dot(a, b);
  if (cosine < -0.99999f) {
    // Opposite directions: half a turn about any axis perpendicular to `a`.
    Vec3 side = std::fabs(a.x) < 0.9f ? Vec3::Right() : Vec3::Up();
    Vec3 axis = Cross(a, side).Normalized();
    return {axis.x, axis.y, axis.z, 0};
  }
  Vec3 axis = Cross(a, b);
  return Normalize({axis.x, axis.y, axis.z, 1 + cosine});
}

// Rotation about the unit `axis` by the angle whose cosine and sine are given.
Quat AxisRotation(Vec3 axis, float cosine, float sine) {
  float halfCos = std::sqrt(std::max(0.0f, (1 + cosine) * 0.5f));
  float halfSin = std::sqrt(std::max(0.0f, (1 - cosine) * 0.5f));
  if (sine < 0) halfSin = -halfSin;
  return {axis.x * halfSin, axis.y * halfSin, axis.z * halfSin, halfCos};
}

// Rotation about the unit `axis` turning an angle with cosine `cosNow` into one with cosine
// `cosWanted` (both angles within 0 to 180 degrees).
Quat ChangeAngle(Vec3 axis, float cosNow, float cosWanted) {
  cosNow = Clamp(cosNow, -1.0f, 1.0f);
  cosWanted = Clamp(cosWanted, -1.0f, 1.0f);
  float sinNow = std::sqrt(1 - cosNow * cosNow), sinWanted = std::sqrt(1 - cosWanted * cosWanted);
  return AxisRotation(axis, cosWanted * cosNow + sinWanted * sinNow, sinWanted * cosNow - cosWanted * sinNow);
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
  Vec3 facing = Rotate(head.rotation, Vec3::Forward());
  float angle = std::min(AngleBetween(facing, toTarget) * kRadToDeg, kLookAtMaxDegrees);
  Vec3 axis = Cross(facing, toTarget);
  if (axis.LengthSquared() < 1e-12f) return;  // already facing it (or exactly behind)
  Quat turn = Quat::AngleAxis(angle * weight, axis);
  Quat headModel = Mul(turn, head.rotation);
  pose[HumanBone::Head].rotation =
      Normalize(Mul(Conjugate(ParentRotation(model, HumanBone::Head)), headModel));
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
      Vec3 pole = Rotate(model[HumanBone::Hips].rotation, leg ? Vec3::Forward() : -Vec3::Forward());
      bendAxis = Cross(ac, pole);
      if (bendAxis.LengthSquared() < 1e-10f) bendAxis = Vec3::Right();
    }
    bendAxis = bendAxis.Normalized();

    float cosRootNow = Dot(ac.Normalized(), ab.Normalized());
    float cosMiddleNow = Dot(ba.Normalized(), bc.Normalized());
    float cosRootWanted =
        (lowerLength * lowerLength - upperLength * upperLength - reach * reach) / (-2 * upperLength * reach);
    float cosMiddleWanted = (reach * reach - upperLength * upperLength - lowerLength * lowerLength) /
                            (-2 * upperLength * lowerLength);
    Quat rootBend = ChangeAngle(bendAxis, cosRootNow, cosRootWanted);
    Quat middleBend = ChangeAngle(bendAxis, cosMiddleNow, cosMiddleWanted);

    // Chain after bending, then the swing of the whole chain about its root.
    Vec3 bentB = a.position + Rotate(rootBend, ab);
    Quat lowerBend = Mul(middleBend, rootBend);
    Vec3 bentC = bentB + Rotate(lowerBend, bc);
    Quat swing = FromToRotation(bentC - a.position, target - a.position);

    a.rotation = Normalize(Mul(Mul(swing, rootBend), a.rotation));
    Quat lowerTurn = Mul(swing, lowerBend);
    b.rotation = Normalize(Mul(lowerTurn, b.rotation));
    c.rotation = Normalize(Mul(lowerTurn, c.rotation));
    b.position = a.position + Rotate(swing, bentB - a.position);
    c.position = a.position + Rotate(swing, bentC - a.position);
  }
  if (rotationWeight > 0) c.rotation = Slerp(c.rotation, goal.rotation, rotationWeight);

  pose[chain.upper].rotation = Normalize(Mul(Conjugate(parentRotation), a.rotation));
  pose[chain.lower].rotation = Normalize(Mul(Conjugate(a.rotation), b.rotation));
  pose[chain.end].rotation = Normalize(Mul(Conjugate(b.rotation), c.rotation));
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
    case IkLimb::LeftHand:
      return {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand};
    case IkLimb::RightHand:
      return {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand};
    case IkLimb::LeftFoot:
      return {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot};
    case IkLimb::RightFoot:
      return {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot};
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
