// The crowd's per-agent reads and commands: destination, path state, stop and resume, warps.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/recast/nav_crowd_agent.h"
#include "platform/recast/nav_internal.h"

using navcrowd::kHaltedFlags;
using navcrowd::kMaxCorridor;
using navcrowd::WrapDegrees;

namespace {
constexpr float kFollowTolerance = 0.5f;  // metres between the asked and the reached position
// Height is left out, as the asked position may lie above or below the surface: (0, 0, 0) to (3,
// 9, 4) gives 5.
float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

Vec3 NavCrowd::Destination(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "Destination");
  if (!agent) return {};
  return agent->hasDestination ? agent->destination : FromDetour(crowd_->getAgent(agent->index)->npos);
}

bool NavCrowd::HasDestination(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "HasDestination");
  return agent && agent->hasDestination;
}

void NavCrowd::ClearDestination(NavAgentHandle handle) {
  Agent* agent = Find(handle, "ClearDestination");
  if (!agent) return;
  // Both records must be cleared together: with the flag left set, the next Warp would plan a path
  // to the old destination again.
  agent->hasDestination = false;
  crowd_->resetMoveTarget(agent->index);
}

bool NavCrowd::HasCompletePath(NavAgentHandle handle, Vec3 target, NavPath& scratch) {
  Agent* agent = Find(handle, "HasCompletePath");
  if (!agent) return false;
  const dtCrowdAgent* ag = crowd_->getAgent(agent->index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    scratch = {};
    return false;
  }
  // A target the agent cannot reach is told apart without a search, which would have to explore
  // all the agent can reach; such tests repeat every frame while an enemy waits for a way through.
  if (!mesh_.IsReachable(FromDetour(ag->npos), target)) {
    scratch.corners.clear();
    // IsReachable is false both for a target on a separate part of the mesh (Partial) and for one
    // with no mesh near (Invalid); this lookup tells them apart.
    scratch.status = mesh_.NearestPoint(target) ? NavPathStatus::Partial : NavPathStatus::Invalid;
    return false;
  }
  // Even inside one region the search can run out of room and return Partial, so its own verdict
  // decides.
  return mesh_.FindPath(FromDetour(ag->npos), target, scratch) == NavPathStatus::Complete;
}

NavPathStatus NavCrowd::PathStatus(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "PathStatus");
  if (!agent) return NavPathStatus::Invalid;
  const dtCrowdAgent* ag = crowd_->getAgent(agent->index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) return NavPathStatus::Invalid;
  switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      // A finished plan may still be a best effort: it is complete only if Detour did not mark it
      // partial and the corridor's last polygon is the target's.
      return !ag->partial && ag->corridor.getLastPoly() == ag->targetRef ? NavPathStatus::Complete
                                                                         : NavPathStatus::Partial;
    // Until the plan is finished, the corridor cannot be relied on to lead all the way.
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      return NavPathStatus::Partial;
    default:
      return NavPathStatus::Invalid;
  }
}

bool NavCrowd::PathPending(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "PathPending");
  if (!agent) return false;
  unsigned char state = crowd_->getAgent(agent->index)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavCrowd::Stop(NavAgentHandle handle) {
  Agent* agent = Find(handle, "Stop");
  if (!agent) return;
  agent->stopped = true;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent->index);
  // The current, the wanted and the avoidance-adjusted velocity all go to zero, so no old speed is
  // left behind. The zero limit below keeps steering from asking for a new one.
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  ag->params.maxSpeed = 0;
  ag->params.updateFlags = kHaltedFlags;
}

void NavCrowd::Resume(NavAgentHandle handle) {
  if (Agent* agent = Find(handle, "Resume")) agent->stopped = false;
}

bool NavCrowd::IsStopped(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "IsStopped");
  return agent && agent->stopped;
}

void NavCrowd::Warp(NavAgentHandle handle, Vec3 position) {
  Agent* agent = Find(handle, "Warp");
  if (!agent) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent->index);
  if (!IsSanePosition(position)) position = kFarAway;
  float center[3], extents[3], nearest[3];
  ToDetour(position, center);
  ToDetour(mesh_.SearchExtents(), extents);
  dtPolyRef ref = 0;
  mesh_.Query()->findNearestPoly(center, extents, &mesh_.Filter(), &ref, nearest);
  for (float* v : {ag->vel, ag->dvel, ag->nvel, ag->disp}) dtVset(v, 0, 0, 0);
  // Corners, neighbours and the local boundary describe the place the agent has just left; the
  // next update has to gather them afresh.
  ag->ncorners = 0;
  ag->nneis = 0;
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->boundary.reset();
  if (!ref) {
    // The agent keeps the asked position, and the invalid state makes Detour's update pass it
    // over. The destination stays in the record, so a later Warp onto the mesh can plan to it.
    dtVcopy(ag->npos, center);
    ag->corridor.reset(0, center);
    ag->state = DT_CROWDAGENT_STATE_INVALID;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    ReportOffMesh(*agent);
    return;
  }
  dtVcopy(ag->npos, nearest);
  ag->corridor.reset(ref, nearest);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  ag->targetState = DT_CROWDAGENT_TARGET_NONE;
  agent->offMeshReported = false;
  // Only the point was stored, and Replan needs a polygon, so the destination is looked up again.
  // With no mesh near it, the agent keeps the destination but gets no plan.
  if (agent->hasDestination) {
    float dest[3], destOnMesh[3];
    ToDetour(agent->destination, dest);
    dtPolyRef destRef = 0;
    mesh_.Query()->findNearestPoly(dest, extents, &mesh_.Filter(), &destRef, destOnMesh);
    if (destRef) Replan(*agent, destRef, destOnMesh);
  }
}

void NavCrowd::Follow(NavAgentHandle handle, Vec3 position, float maxStep) {
  Agent* agent = Find(handle, "Follow");
  if (!agent) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent->index);
  // The sanity test is needed beside the distance test, because a NaN distance is not greater than
  // `maxStep`. With the default 4 m, going from (0, 0, 0) to (3, 0, 4) is 5 m and becomes a warp.
  if (ag->state != DT_CROWDAGENT_STATE_WALKING || !IsSanePosition(position) ||
      FlatDistance(FromDetour(ag->npos), position) > maxStep) {
    Warp(handle, position);
    return;
  }
  float wanted[3];
  ToDetour(position, wanted);
  // Slides along the surface from the corridor's own position and joins the polygons crossed to
  // the corridor's front, which is what keeps the rest of the plan.
  ag->corridor.movePosition(wanted, mesh_.Query(), &mesh_.Filter());
  // The surface stops the move at a wall or a drop that the position went past: start afresh.
  if (FlatDistance(FromDetour(ag->corridor.getPos()), position) > kFollowTolerance) {
    Warp(handle, position);
    return;
  }
  // The agent's position and the corridor's must agree, so the reached point is taken, not the
  // asked one.
  dtVcopy(ag->npos, ag->corridor.getPos());
  for (float* v : {ag->vel, ag->dvel, ag->nvel, ag->disp}) dtVset(v, 0, 0, 0);
}

int NavCrowd::SteeringCorners(NavAgentHandle handle, std::span<Vec3> out) const {
  Agent* agent = Find(handle, "SteeringCorners");
  if (!agent) return 0;
  const dtCrowdAgent* ag = crowd_->getAgent(agent->index);
  // Corners left over from an earlier target are not handed out: they count only while the agent
  // walks with a finished plan.
  if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  int count = std::min(ag->ncorners, int(out.size()));
  for (int i = 0; i < count; ++i) out[size_t(i)] = FromDetour(&ag->cornerVerts[size_t(i) * 3]);
  return count;
}

Vec3 NavCrowd::Position(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "Position");
  return agent ? FromDetour(crowd_->getAgent(agent->index)->npos) : Vec3{};
}

Vec3 NavCrowd::Velocity(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "Velocity");
  return agent ? FromDetour(crowd_->getAgent(agent->index)->vel) : Vec3{};
}

float NavCrowd::Heading(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "Heading");
  return agent ? agent->heading : 0.0f;
}

void NavCrowd::SetHeading(NavAgentHandle handle, float degrees) {
  // The stored heading stays in -180 up to but not including 180: 270 becomes -90, and 180 becomes
  // -180. A heading that is not finite becomes 0.
  if (Agent* agent = Find(handle, "SetHeading"))
    agent->heading = std::isfinite(degrees) ? WrapDegrees(degrees) : 0;
}

bool NavCrowd::IsOnMesh(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "IsOnMesh");
  return agent && crowd_->getAgent(agent->index)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavCrowd::ReadPose(NavAgentHandle handle, Pose& out) const {
  Agent* agent = Find(handle, "ReadPose");
  if (!agent) return false;
  const dtCrowdAgent* ag = crowd_->getAgent(agent->index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) return false;
  out.position = FromDetour(ag->npos);
  out.velocity = FromDetour(ag->vel);
  out.heading = agent->heading;
  return true;
}

float NavCrowd::RemainingDistance(NavAgentHandle handle) {
  Agent* agent = Find(handle, "RemainingDistance");
  if (!agent || !agent->hasDestination) return 0;
  const dtCrowdAgent* ag = crowd_->getAgent(agent->index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID || ag->corridor.getPathCount() == 0) return 0;
  // A straight path through n polygons has at most n + 1 corners, so 256 polygons need room for
  // 257.
  std::array<float, size_t(kMaxCorridor + 1) * 3> corners;
  int count = 0;
  int polys = std::min(ag->corridor.getPathCount(), kMaxCorridor);
  mesh_.Query()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), polys,
                                  corners.data(), nullptr, nullptr, &count, kMaxCorridor + 1);
  float total = 0;
  // The first corner is the agent's own position, so the first leg adds about nothing. With no
  // corners the sum stays 0.
  const float* from = ag->npos;
  for (int i = 0; i < count; ++i) {
    total += dtVdist(from, &corners[size_t(i) * 3]);
    from = &corners[size_t(i) * 3];
  }
  // A failed request counts here too, though PathPending leaves it out. With 12 m of path found,
  // ending 5 m from the destination, the answer is 17.
  bool pending =
      ag->targetState != DT_CROWDAGENT_TARGET_VALID && ag->targetState != DT_CROWDAGENT_TARGET_NONE;
  if (pending) total += Distance(FromDetour(from), agent->destination);
  return total;
}
