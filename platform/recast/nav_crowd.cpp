// The crowd over Detour's crowd simulation. On top of it: generation-checked handles, stopping
// distance (a braking speed limit), stop and resume, a turning heading, and destination renewal
// that extends the current path rather than planning again.
#include "platform/recast/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/base/log.h"
#include "platform/recast/nav_crowd_agent.h"
#include "platform/recast/nav_internal.h"

namespace {

using navcrowd::kHaltedFlags;
using navcrowd::kSteeringFlags;
using navcrowd::WrapDegrees;

constexpr float kMaxStep = 0.1f;
// A renewed destination must land where asked, within this, for the extended path to be kept.
constexpr float kRenewTolerance = 0.05f;
// Extending a path leaves it running through the old destination; once the destination has moved
// this far from where the path was planned (or half the agent's distance to it, when more), the
// path is planned again so that it does not trail behind the target.
constexpr float kMinDriftForReplan = 2.0f;

float Distance2D(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// Settings within the ranges the header states; the upper bounds keep the steering arithmetic
// far from overflow.
NavAgentSettings Clamped(NavAgentSettings s, float maxRadius) {
  auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
  s.radius = std::clamp(finiteOr(s.radius, 0.5f), 0.05f, maxRadius);
  s.height = std::clamp(finiteOr(s.height, 2.0f), 0.1f, 100.0f);
  s.speed = std::clamp(finiteOr(s.speed, 0.0f), 0.0f, 1000.0f);
  s.angularSpeed = std::clamp(finiteOr(s.angularSpeed, 0.0f), 0.0f, 1e5f);
  s.acceleration = std::clamp(finiteOr(s.acceleration, 8.0f), 0.01f, 1e5f);
  s.stoppingDistance = std::clamp(finiteOr(s.stoppingDistance, 0.0f), 0.0f, 1e5f);
  return s;
}

dtCrowdAgentParams ToParams(const NavAgentSettings& s) {
  dtCrowdAgentParams p{};
  p.radius = s.radius;
  p.height = s.height;
  p.maxAcceleration = s.acceleration;
  p.maxSpeed = s.speed;
  p.collisionQueryRange = s.radius * 12;
  p.pathOptimizationRange = s.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = kSteeringFlags;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}
}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : mesh_(mesh), maxAgentRadius_(std::max(0.05f, maxAgentRadius)) {
  maxAgents = std::clamp(maxAgents, 1, 4096);
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(maxAgents, maxAgentRadius_, mesh.Detour())) {
    Log::Error("Navigation", "could not set up the crowd");
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  crowd_->getEditableFilter(0)->setIncludeFlags(kNavPolyWalkable);
  // Velocity sampling of medium quality: smooth enough to look deliberate, cheap enough for
  // a thousand agents.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  // Never more slots than the crowd has agents (a full crowd adds none), so the records never move.
  slots_.reserve(size_t(maxAgents));
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

NavCrowd::Agent* NavCrowd::Find(NavAgentHandle handle, const char* operation) const {
  if (handle.slot < slots_.size()) {
    Agent* agent = const_cast<Agent*>(&slots_[handle.slot]);
    if (agent->index >= 0 && agent->generation == handle.generation && handle.generation != 0) return agent;
  }
  Log::Warning("Navigation", std::string(operation) + ": no such agent (removed, or never added)");
  return nullptr;
}

bool NavCrowd::Contains(NavAgentHandle handle) const {
  return handle.slot < slots_.size() && handle.generation != 0 && slots_[handle.slot].index >= 0 &&
         slots_[handle.slot].generation == handle.generation;
}

void NavCrowd::ReportOffMesh(Agent& agent) {
  if (agent.offMeshReported) return;
  agent.offMeshReported = true;
  const float* p = crowd_->getAgent(agent.index)->npos;
  Log::Warning("Navigation", "agent at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                                 std::to_string(p[2]) + ") is off the navigation mesh and stands still");
}

NavAgentHandle NavCrowd::Add(Vec3 position, const NavAgentSettings& settings) {
  if (!crowd_) return {};
  NavAgentSettings clamped = Clamped(settings, maxAgentRadius_);
  dtCrowdAgentParams params = ToParams(clamped);
  if (!IsSanePosition(position)) position = kFarAway;
  float at[3];
  ToDetour(mesh_.NearestPoint(position).value_or(position), at);
  int index = crowd_->addAgent(at, &params);
  if (index < 0) {
    Log::Warning("Navigation", "the crowd is full; agent not added");
    return {};
  }
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Agent& agent = slots_[slot];
  std::uint32_t generation = agent.generation + 1;
  agent = Agent{};
  agent.index = index;
  agent.generation = generation == 0 ? 1 : generation;
  agent.settings = clamped;
  ++liveCount_;
  if (crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) ReportOffMesh(agent);
  return {slot, agent.generation};
}

void NavCrowd::Remove(NavAgentHandle handle) {
  Agent* agent = Find(handle, "Remove");
  if (!agent) return;
  crowd_->removeAgent(agent->index);
  agent->index = -1;
  freeSlots_.push_back(handle.slot);
  --liveCount_;
}

void NavCrowd::SetSettings(NavAgentHandle handle, const NavAgentSettings& settings) {
  Agent* agent = Find(handle, "SetSettings");
  if (!agent) return;
  agent->settings = Clamped(settings, maxAgentRadius_);
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent->index);
  ag->params = ToParams(agent->settings);
  if (agent->stopped) ag->params.maxSpeed = 0;
}

NavAgentSettings NavCrowd::Settings(NavAgentHandle handle) const {
  Agent* agent = Find(handle, "Settings");
  return agent ? agent->settings : NavAgentSettings{};
}

void NavCrowd::Replan(Agent& agent, std::uint32_t targetRef, const float* target) {
  crowd_->requestMoveTarget(agent.index, targetRef, target);
  agent.plannedTo = FromDetour(target);
}

bool NavCrowd::SetDestination(NavAgentHandle handle, Vec3 target) {
  Agent* agent = Find(handle, "SetDestination");
  if (!agent) return false;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent->index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    ReportOffMesh(*agent);
    return false;
  }
  if (!IsSanePosition(target)) return false;
  float nearest[3];
  dtPolyRef ref = NearestPoly(target, nearest);
  if (!ref) return false;
  agent->hasDestination = true;
  agent->destination = FromDetour(nearest);

  switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      // The plan under way is kept; it ends near enough, and the next renewal after it arrives
      // extends it to here.
      ag->targetRef = ref;
      dtVcopy(ag->targetPos, nearest);
      return true;
    case DT_CROWDAGENT_TARGET_VALID:
      break;
    default:
      Replan(*agent, ref, nearest);
      return true;
  }

  float drift = Distance(agent->destination, agent->plannedTo);
  float allowed = std::max(kMinDriftForReplan, 0.5f * Distance(FromDetour(ag->npos), agent->destination));
  bool complete = !ag->partial && ag->corridor.getLastPoly() == ag->targetRef;
  if (!complete) {
    // A partial path already ends as near the old destination as the mesh allows; a nearby
    // destination is no more reachable, so planning again each frame would be wasted.
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, nearest);
    if (drift > allowed) Replan(*agent, ref, nearest);
    return true;
  }
  if (drift <= allowed && ag->corridor.moveTargetPosition(nearest, mesh_.Query(), &mesh_.Filter()) &&
      ag->corridor.getLastPoly() == ref && Distance2D(ag->corridor.getTarget(), nearest) <= kRenewTolerance) {
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, nearest);
    return true;
  }
  Replan(*agent, ref, nearest);
  return true;
}

std::uint32_t NavCrowd::NearestPoly(Vec3 target, float* nearest) {
  Vec3 extents = mesh_.SearchExtents();
  for (int i = 0; i < nearestCount_; ++i) {
    const NearestAnswer& a = nearestAnswers_[size_t(i)];
    if (a.target == target && a.extents == extents) {
      dtVcopy(nearest, a.nearest);
      return a.ref;
    }
  }
  float center[3], box[3];
  ToDetour(target, center);
  ToDetour(extents, box);
  dtPolyRef ref = 0;
  mesh_.Query()->findNearestPoly(center, box, &mesh_.Filter(), &ref, nearest);
  NearestAnswer& kept = nearestAnswers_[size_t(nearestNext_)];
  kept.target = target;
  kept.extents = extents;
  kept.ref = ref;
  dtVcopy(kept.nearest, nearest);
  nearestNext_ = (nearestNext_ + 1) % int(nearestAnswers_.size());
  nearestCount_ = std::min(nearestCount_ + 1, int(nearestAnswers_.size()));
  return ref;
}

void NavCrowd::PrepareStep(Agent& agent, float) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
  // An agent without a speed of its own only plans (something else carries it, a traffic car's
  // planner): like a stopped one it has nothing to dodge or spread out with.
  bool halt = agent.stopped || agent.settings.speed <= 0;
  float speed = agent.settings.speed;
  // Brake so as to come to rest at the stopping distance: the fastest speed from which the
  // agent's acceleration can still stop it in the distance left. Known only once the path's end
  // is among the corners the crowd looks ahead to, which is well before braking matters.
  if (!halt && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
      (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    float left = dtVdist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
      left += dtVdist(&ag->cornerVerts[size_t(i - 1) * 3], &ag->cornerVerts[size_t(i) * 3]);
    float slack = left - agent.settings.stoppingDistance;
    if (agent.settings.stoppingDistance > 0 && slack <= 0) {
      halt = true;
    } else {
      speed = std::min(speed, std::sqrt(2 * agent.settings.acceleration * std::max(slack, 0.0f)));
    }
  }
  ag->params.maxSpeed = halt ? 0 : speed;
  ag->params.updateFlags = halt ? kHaltedFlags : kSteeringFlags;
}

void NavCrowd::FinishStep(Agent& agent, float seconds) {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.index);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    ReportOffMesh(agent);
    return;
  }
  float vx = ag->vel[0], vz = ag->vel[2];
  if (vx * vx + vz * vz < 0.01f) return;
  float wanted = std::atan2(vx, vz) * kRadToDeg;
  float turn = WrapDegrees(wanted - agent.heading);
  float most = agent.settings.angularSpeed * seconds;
  agent.heading = WrapDegrees(agent.heading + std::clamp(turn, -most, most));
}

void NavCrowd::Update(float seconds) {
  nearestCount_ = 0;  // the mesh may change between updates
  if (!crowd_ || !(seconds > 0)) return;
  int steps = static_cast<int>(std::ceil(std::min(seconds, 10.0f) / kMaxStep));
  float step = std::min(seconds, 10.0f) / float(steps);
  for (int s = 0; s < steps; ++s) {
    for (auto& slot : slots_) {
      if (slot.index >= 0) PrepareStep(slot, step);
    }
    crowd_->update(step, nullptr);
    for (auto& slot : slots_) {
      if (slot.index >= 0) FinishStep(slot, step);
    }
  }
}
