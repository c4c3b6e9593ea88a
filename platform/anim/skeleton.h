// The humanoid skeleton every animated character shares: its bones, their fixed hierarchy, and
// the pose (local rotation and position per bone) that clips produce and the IK pass bends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/base/math.h"

// Bones of the humanoid rig, parents before children. The order is part of no file format:
// data names bones by BoneName().
enum class HumanBone : uint8_t {
  Hips,
  Spine,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};
inline constexpr int kBoneCount = 15;

constexpr int BoneIndex(HumanBone bone) { return static_cast<int>(bone); }
// The bone's name in data files ("hips", "leftUpperArm", ...).
std::string_view BoneName(HumanBone bone);
// Inverse of BoneName; empty for an unknown name (names are case-sensitive).
std::optional<HumanBone> BoneFromName(std::string_view name);
// The parent bone, or empty for the hips (whose parent is the animated object itself).
std::optional<HumanBone> BoneParent(HumanBone bone);

// A bone's placement relative to its parent (the hips: relative to the animated object).
// Position in metres; rotation a unit quaternion.
struct BoneTransform {
  Vec3 position;
  Quat rotation;
};

// One full pose of the rig, in each bone's parent space.
struct Pose {
  std::array<BoneTransform, kBoneCount> bones;
  BoneTransform& operator[](HumanBone bone) { return bones[BoneIndex(bone)]; }
  const BoneTransform& operator[](HumanBone bone) const { return bones[BoneIndex(bone)]; }
};

// The pose in the animated object's space (model space): each bone's position and rotation after
// its parents' transforms. Scale is not part of a rig.
struct ModelPose {
  std::array<BoneTransform, kBoneCount> bones;
  BoneTransform& operator[](HumanBone bone) { return bones[BoneIndex(bone)]; }
  const BoneTransform& operator[](HumanBone bone) const { return bones[BoneIndex(bone)]; }
};
// Fills `out` from the local pose (forward kinematics over the fixed hierarchy).
void ComputeModelPose(const Pose& local, ModelPose& out);

// Blends `b` into `a` in place: weight 0 keeps `a`, 1 gives `b` (positions lerped, rotations
// normalised-lerped along the shorter arc).
void BlendPoses(Pose& a, const Pose& b, float weight);
