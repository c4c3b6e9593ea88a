/*
 * Keeps the skeleton's names and hierarchy in two tables indexed by HumanBone value, and uses them
 * to look bones up and to chain local transforms into model space. Both tables must follow the
 * enum's order, and parents must precede their children, because ComputeModelPose reads a parent's
 * result in the same pass that writes it.
 */
#include "platform/anim/skeleton.h"

#include "platform/anim/quat_ops.h"

using quat_ops::Mul;
using quat_ops::Nlerp;
using quat_ops::Rotate;

namespace {
constexpr std::array<std::string_view, kBoneCount> kNames = {
    "hips",         "spine",         "head",          "leftUpperArm",  "leftLowerArm",
    "leftHand",     "rightUpperArm", "rightLowerArm", "rightHand",     "leftUpperLeg",
    "leftLowerLeg", "leftFoot",      "rightUpperLeg", "rightLowerLeg", "rightFoot"};

// Parent index per bone; -1 for the hips.
constexpr std::array<int, kBoneCount> kParents = {-1, 0, 1, 1, 3, 4, 1, 6, 7, 0, 9, 10, 0, 12, 13};

}  // namespace

std::string_view BoneName(HumanBone bone) { return kNames[BoneIndex(bone)]; }

std::optional<HumanBone> BoneFromName(std::string_view name) {
  for (int i = 0; i < kBoneCount; ++i)
    if (kNames[i] == name) return static_cast<HumanBone>(i);
  return std::nullopt;
}

std::optional<HumanBone> BoneParent(HumanBone bone) {
  int parent = kParents[BoneIndex(bone)];
  if (parent < 0) return std::nullopt;
  return static_cast<HumanBone>(parent);
}

void ComputeModelPose(const Pose& local, ModelPose& out) {
  for (int i = 0; i < kBoneCount; ++i) {
    const BoneTransform& l = local.bones[i];
    int parent = kParents[i];
    if (parent < 0) {
      out.bones[i] = l;
      continue;
    }
    const BoneTransform& p = out.bones[parent];
    // An unrotated parent at (0, 1, 0) and a local offset of (0, 0.5, 0) give (0, 1.5, 0).
    out.bones[i] = {p.position + Rotate(p.rotation, l.position), Mul(p.rotation, l.rotation)};
  }
}

void BlendPoses(Pose& a, const Pose& b, float weight) {
  // Weights outside 0 to 1 act as the nearer end, so nothing is extrapolated.
  if (weight <= 0) return;
  if (weight >= 1) {
    a = b;
    return;
  }
  for (int i = 0; i < kBoneCount; ++i) {
    a.bones[i].position = Lerp(a.bones[i].position, b.bones[i].position, weight);
    a.bones[i].rotation = Nlerp(a.bones[i].rotation, b.bones[i].rotation, weight);
  }
}
