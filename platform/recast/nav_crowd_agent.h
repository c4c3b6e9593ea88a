// Shared by the crowd's source files: the per-agent record and the steering constants.
#pragma once

#include <DetourCrowd.h>

#include <cmath>

#include "platform/recast/nav_crowd.h"

namespace navcrowd {

constexpr unsigned char kSteeringFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                                         DT_CROWD_SEPARATION;
// A halted agent neither dodges nor spreads out: with no speed to spend, both would only jitter.
constexpr unsigned char kHaltedFlags = kSteeringFlags & ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION);
constexpr int kMaxCorridor = 256;  // the crowd's corridor length

inline float WrapDegrees(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees - 180.0f;
}

}  // namespace navcrowd

struct NavCrowd::Agent {
  int index = -1;  // in the Detour crowd; -1 while the slot is free
  std::uint32_t generation = 0;
  NavAgentSettings settings;
  bool stopped = false;
  bool hasDestination = false;
  Vec3 destination;
  Vec3 plannedTo;  // the destination when the path was last planned from scratch
  float heading = 0;
  bool offMeshReported = false;
};
