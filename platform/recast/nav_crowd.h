// Agents moving over a navigation mesh, steered together so that they follow their paths and
// keep out of each other's way. Each agent is named by a handle that goes stale when it is
// removed. Units: metres, seconds, degrees for headings and turn rates.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/recast/nav_mesh.h"

class dtCrowd;

// Names one agent of one crowd. A default handle names no agent; a removed agent's handle stays
// stale even if its slot is reused.
struct NavAgentHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: no agent
  bool IsNull() const { return generation == 0; }
  bool operator==(const NavAgentHandle&) const = default;
};

struct NavAgentSettings {
  float radius = 0.5f;            // metres, 0.05..the crowd's largest radius
  float height = 2.0f;            // metres, 0.1..100
  float speed = 3.5f;             // metres per second, 0..1000: top speed along the path
  float angularSpeed = 120.0f;    // degrees per second, >= 0: how fast the heading turns to the motion
  float acceleration = 8.0f;      // metres per second squared, 0.01..100,000
  float stoppingDistance = 0.0f;  // metres, >= 0: the agent comes to rest this far (along its path)
                                  // short of its destination
  bool operator==(const NavAgentSettings&) const = default;
};

class NavCrowd {
 public:
  // `mesh` must outlive the crowd. At most `maxAgents` (1..4096) agents at once, none wider
  // than `maxAgentRadius` metres.
  NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius = 1.0f);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places an agent at the nearest point of the mesh to `position`. A position with no mesh
  // nearby still gives an agent, off the mesh (IsOnMesh false, a warning logged): it stands still
  // until Warp puts it on the mesh; so does a position that is not finite or lies beyond
  // 1,000,000 m (the agent then stands at that distance). A null handle when the crowd is full.
  NavAgentHandle Add(Vec3 position, const NavAgentSettings& settings);
  void Remove(NavAgentHandle agent);
  bool Contains(NavAgentHandle agent) const;
  int AgentCount() const { return liveCount_; }

  // Changes an agent's settings; its path and destination stay. Values outside their ranges are
  // clamped into them (Add does the same).
  void SetSettings(NavAgentHandle agent, const NavAgentSettings& settings);
  NavAgentSettings Settings(NavAgentHandle agent) const;

  // Sends the agent toward the point of the mesh nearest `target`. False, with the old destination
  // kept, when no mesh is near `target` or the agent is off the mesh. Calling this every frame with
  // a target that moves a little extends the agent's current path instead of planning again; a new
  // plan is made only when the old path cannot be extended to the target, or the target has drifted
  // far from where the path was planned.
  bool SetDestination(NavAgentHandle agent, Vec3 target);
  // The point on the mesh the agent is heading for; its own position when it has no destination.
  Vec3 Destination(NavAgentHandle agent) const;
  bool HasDestination(NavAgentHandle agent) const;
  // Forgets the destination; the agent slows to a halt.
  void ClearDestination(NavAgentHandle agent);
  // Whether a complete path leads from the agent to the mesh point nearest `target` (false when
  // either is off the mesh). `scratch` receives that path; when there is none it only says why
  // (Partial: unreachable, Invalid: off the mesh), without corners, as no search is made.
  bool HasCompletePath(NavAgentHandle agent, Vec3 target, NavPath& scratch);
  // The status of the path the agent follows: Invalid with no destination or while off the mesh.
  NavPathStatus PathStatus(NavAgentHandle agent) const;
  // A plan is still being computed; the agent already heads along the part found so far.
  bool PathPending(NavAgentHandle agent) const;

  // Stop halts the agent at once (velocity zero) and holds it; Resume lets it go on toward the
  // same destination, accelerating from rest.
  void Stop(NavAgentHandle agent);
  void Resume(NavAgentHandle agent);
  bool IsStopped(NavAgentHandle agent) const;

  // Moves the agent to the mesh point nearest `position` without walking (keeping its destination).
  // Off the mesh if there is no mesh near.
  void Warp(NavAgentHandle agent, Vec3 position);
  // Moves the agent to the mesh point nearest `position` along the surface and keeps its planned
  // path (no new search), for an agent that rides along with something moved by other means. A
  // position more than `maxStep` metres away, or one the surface does not lead to, is a Warp.
  void Follow(NavAgentHandle agent, Vec3 position, float maxStep = 4.0f);
  // The next points the agent steers for along its path, nearest first, as of the last Update (at
  // most 4; the path's end is the last when it is that near). Fills `out`; returns the count.
  int SteeringCorners(NavAgentHandle agent, std::span<Vec3> out) const;

  Vec3 Position(NavAgentHandle agent) const;  // on the mesh surface while on the mesh
  Vec3 Velocity(NavAgentHandle agent) const;  // metres per second
  float Heading(NavAgentHandle agent) const;  // degrees about y, 0 = +z, 90 = +x
  void SetHeading(NavAgentHandle agent, float degrees);
  // Metres along the path to its end; 0 with no destination. While a plan is pending, the part
  // found so far plus the straight line from its end to the destination.
  float RemainingDistance(NavAgentHandle agent);
  bool IsOnMesh(NavAgentHandle agent) const;
  // Position, velocity and heading together, as an agent's object takes them after an update;
  // false, with `out` untouched, while the agent is off the mesh (or unknown).
  struct Pose {
    Vec3 position, velocity;
    float heading = 0;
  };
  bool ReadPose(NavAgentHandle agent, Pose& out) const;

  // Advances every agent by `seconds` (a step above 0.1 s is split; 0 or less does nothing).
  void Update(float seconds);

  NavMesh& Mesh() { return mesh_; }

 private:
  struct Agent;
  Agent* Find(NavAgentHandle agent, const char* operation) const;
  void PrepareStep(Agent& agent, float seconds);
  void FinishStep(Agent& agent, float seconds);
  void Replan(Agent& agent, std::uint32_t targetRef, const float* target);
  void ReportOffMesh(Agent& agent);
  // The mesh point and polygon nearest `target` (ref 0: none), answered once per update for each
  // target: the agents chasing one quarry all give its position in the same frame.
  std::uint32_t NearestPoly(Vec3 target, float* nearest);

  NavMesh& mesh_;
  dtCrowd* crowd_ = nullptr;
  float maxAgentRadius_;
  std::vector<Agent> slots_;  // side by side: the per-frame walks read one after the other
  std::vector<std::uint32_t> freeSlots_;
  int liveCount_ = 0;
  struct NearestAnswer {
    Vec3 target, extents;
    std::uint32_t ref = 0;
    float nearest[3] = {0, 0, 0};
  };
  std::array<NearestAnswer, 4> nearestAnswers_;  // since the last update; the oldest goes first
  int nearestCount_ = 0, nearestNext_ = 0;
};
