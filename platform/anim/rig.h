// A rig description: which child node of an animated object plays each humanoid bone, the rest
// pose, and the box each bone is drawn as (the rigs here are built of primitives).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/skeleton.h"
#include "platform/base/result.h"

struct Rig {
  std::string name;                               // asset name (file stem)
  std::array<std::string, kBoneCount> nodeNames;  // child node names, unique within the rig
  Pose restPose;                                  // bones that no clip animates keep this
  std::array<Vec3, kBoneCount> boxSizes;          // metres, the primitive drawn for each bone
  std::array<Vec3, kBoneCount> boxOffsets;        // metres, box centre in the bone's space
};

using RigTable = std::map<std::string, std::shared_ptr<const Rig>, std::less<>>;

// Reads a rig file. Every humanoid bone must appear exactly once, under its BoneName(), as
//   "bones": { "hips": { "node": "Hips", "position": [x,y,z], "rotation": [ex,ey,ez],
//                        "size": [x,y,z], "offset": [x,y,z] }, ... }
// with rotation in Euler degrees; "rotation", "size" and "offset" are optional.
// Returns the rig, or the error text (file, path, field).
Result<Rig> ParseRig(std::string_view text, const std::string& fileName, std::string name);
