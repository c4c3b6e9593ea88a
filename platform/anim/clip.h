// Animation clips: keyframed local rotations and positions of rig bones, named float curves,
// events at clip times that name an operation to call, and the clip's root motion.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/name_id.h"
#include "platform/anim/skeleton.h"
#include "platform/base/result.h"

struct QuatKey {
  float time;  // seconds from the clip start
  Quat value;  // local rotation of the bone
};
struct Vec3Key {
  float time;  // seconds
  Vec3 value;  // local position of the bone, metres
};
struct FloatKey {
  float time;  // seconds
  float value;
};

// Keys of one bone; either list may be empty (that channel then keeps the rig's rest value).
struct BoneTrack {
  HumanBone bone;
  std::vector<QuatKey> rotation;  // strictly increasing times
  std::vector<Vec3Key> position;  // strictly increasing times
};

// A named value over the clip's time, linearly interpolated between keys and held flat
// before the first and after the last key.
struct FloatCurve {
  std::string name;
  NameId id;
  std::vector<FloatKey> keys;  // at least one, strictly increasing times
  float Sample(float time) const;
};

// The optional argument an event passes to its operation.
struct EventArgument {
  enum class Kind { None, Bool, Int, Float, Text };
  Kind kind = Kind::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
  std::string text;
};

// At `time` the animated object's behaviours get a call to `operation`.
struct ClipEvent {
  float time;  // seconds, within [0, duration]
  std::string operation;
  EventArgument argument;
};

struct Clip {
  std::string name;
  float duration = 1;  // seconds, > 0
  std::vector<BoneTrack> tracks;
  std::vector<FloatCurve> curves;
  std::vector<ClipEvent> events;  // sorted by time
  // Root motion: velocity in the character's own frame (metres per clip second, +z forward)
  // and turning about the up axis (degrees per clip second, positive turns right).
  Vec3 rootVelocity;
  float turnRateDegrees = 0;

  // Writes the animated channels at `time` (seconds, clamped to [0, duration]) into `pose`,
  // leaving the other channels as they are.
  void SamplePose(float time, Pose& pose) const;
  // Index into `curves`, or -1.
  int FindCurve(NameId id) const;
};

using ClipTable = std::map<std::string, std::shared_ptr<const Clip>, std::less<>>;

// Reads a clip file and adds its clips to `clips` (a name already there is an error):
//   { "clips": { "Walk": { "duration": 1, "rootVelocity": [0, 0, 1.5], "turnRate": 0,
//       "bones": { "leftUpperLeg": { "rotation": [[t, ex, ey, ez], ...],
//                                    "position": [[t, x, y, z], ...] } },
//       "curves": { "FootstepCurve": [[t, value], ...] },
//       "events": [ { "time": 0.5, "operation": "Name", "argument": 1 } ] } } }
// Rotations are Euler degrees. Fails with the error text (file, path, field); on error
// `clips` is left unchanged.
Status ParseClips(std::string_view text, const std::string& fileName, ClipTable& clips);
