// The plain-library side of the navigation benchmarks: Detour's crowd used directly over one of our
// meshes, with the agent settings and avoidance quality the engine's crowd uses, and a move
// request (after a nearest-polygon search) for each renewal of a destination.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <vector>

#include "platform/recast/nav_mesh.h"

namespace plain_crowd {

// The agents' size and pace (the engine's agent defaults unless given).
struct AgentShape {
  float radius = 0.5f;
  float maxSpeed = 3.5f;
  float maxAcceleration = 8;
};

class Crowd {
 public:
  Crowd(NavMesh& mesh, int maxAgents, AgentShape shape = {}) : mesh_(mesh), crowd_(dtAllocCrowd()) {
    crowd_->init(maxAgents, std::max(1.0f, 2 * mesh.Settings().agentRadius), mesh.Detour());
    crowd_->getEditableFilter(0)->setIncludeFlags(kNavPolyWalkable);
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    params_.radius = shape.radius;
    params_.height = 2;
    params_.maxAcceleration = shape.maxAcceleration;
    params_.maxSpeed = shape.maxSpeed;
    params_.collisionQueryRange = params_.radius * 12;
    params_.pathOptimizationRange = params_.radius * 30;
    params_.separationWeight = 2;
    params_.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                          DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  }
  ~Crowd() { dtFreeCrowd(crowd_); }
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // An agent at the mesh point nearest `p`; its index, or -1 off the mesh.
  int Add(Vec3 p) {
    float at[3] = {p.x, p.y, p.z}, nearest[3];
    dtPolyRef ref = 0;
    mesh_.Query()->findNearestPoly(at, kExtents, &mesh_.Filter(), &ref, nearest);
    return ref ? crowd_->addAgent(nearest, &params_) : -1;
  }
  // Heads agent `agent` for the mesh point nearest `target`.
  void Request(int agent, Vec3 target) {
    float at[3] = {target.x, target.y, target.z}, nearest[3];
    dtPolyRef ref = 0;
    mesh_.Query()->findNearestPoly(at, kExtents, &mesh_.Filter(), &ref, nearest);
    if (ref) crowd_->requestMoveTarget(agent, ref, nearest);
  }
  // Whether a complete path leads from agent `agent` to the mesh point nearest `target`.
  bool CompletePath(int agent, Vec3 target) {
    const dtCrowdAgent* a = crowd_->getAgent(agent);
    float at[3] = {target.x, target.y, target.z}, nearest[3];
    dtPolyRef end = 0;
    mesh_.Query()->findNearestPoly(at, kExtents, &mesh_.Filter(), &end, nearest);
    if (!end || !a->corridor.getFirstPoly()) return false;
    dtPolyRef path[256];
    int count = 0;
    dtStatus status = mesh_.Query()->findPath(a->corridor.getFirstPoly(), end, a->npos, nearest,
                                              &mesh_.Filter(), path, &count, 256);
    return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 &&
           path[count - 1] == end;
  }
  void Update(float dt) { crowd_->update(dt, nullptr); }
  const dtCrowdAgent& Agent(int agent) const { return *crowd_->getAgent(agent); }
  Vec3 Position(int agent) const {
    const float* p = crowd_->getAgent(agent)->npos;
    return {p[0], p[1], p[2]};
  }

 private:
  static constexpr float kExtents[3] = {2, 2, 2};
  NavMesh& mesh_;
  dtCrowd* crowd_;
  dtCrowdAgentParams params_{};
};

}  // namespace plain_crowd
