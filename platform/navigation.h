// Navigation for scene objects: the scene's walkable mesh, baked when the scene loads (or read from
// a mesh file shipped beside the scene), and agents that walk over it with their object's
// transform following. Units: metres, seconds, degrees.
//
// The bake takes the active scene's static solid colliders (box, sphere, capsule and mesh
// colliders, not triggers, with no enabled Rigidbody on their object or above it) and its
// NavigationGeometry parts, of objects active as loaded. Objects kept across loads are not baked.
//
// A scene's "settings" may hold a "navigation" record: agentRadius, agentHeight, agentClimb,
// agentSlope, cellSize, cellHeight, tileSize (see NavBakeSettings) and maxAgents (1..4096,
// default 512). A mesh file content/scenes/NAME.navmesh beside scene NAME is used instead of baking
// when it was baked from the scene's present geometry and settings (or when the scene has no
// geometry of its own); otherwise the mesh is baked and a warning says why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/component.h"
#include "platform/mesh.h"
#include "platform/recast/nav_crowd.h"
#include "platform/recast/nav_geometry.h"
#include "platform/recast/nav_mesh.h"
#include "platform/runtime.h"

// Static geometry for the bake besides the colliders: a box, or a mesh's triangles (the face of a
// triangle is the side its corners turn counter-clockwise around). Up-facing surfaces flat enough
// are ground, the rest blocks. Read when the scene loads, if enabled and its object active; later
// changes do not re-bake.
class NavigationGeometry : public Behaviour {
 public:
  Vec3 center;            // in the object's local space, metres
  Vec3 size = {1, 1, 1};  // the box's full extents in local space, metres; scaled by the transform
  MeshAsset mesh;         // when set, this mesh (offset by `center`) instead of the box

  static void Describe(ClassInfo<NavigationGeometry>& c);
};

// An agent walking over the scene's navigation mesh. While active and enabled it belongs to the
// scene's crowd; each frame (after Update and the timed sequences) the crowd moves it and its
// transform follows, kept on the mesh surface. Moving the transform from elsewhere places the
// agent there (on the mesh point nearest). Deactivating or disabling takes it out of the crowd;
// it rejoins where its transform then stands, keeping its destination and stopped state.
class NavAgent : public Behaviour {
 public:
  float speed = 3.5f;             // metres per second, >= 0
  float angularSpeed = 120.0f;    // degrees per second: how fast the object turns to its motion
  float acceleration = 8.0f;      // metres per second squared, > 0
  float stoppingDistance = 0.0f;  // metres: comes to rest this far (along its path) from the destination
  float radius = 0.5f;            // metres, 0.05 up to the larger of 1 and twice the scene's agent radius
  float height = 2.0f;            // metres
  bool updateRotation = true;     // the object turns to face where it walks

  // Heads for the mesh point nearest `target`. False (the old destination kept) when no mesh is
  // near `target` or the agent is not on a mesh. Renewing a moving target every frame is cheap.
  bool SetDestination(Vec3 target);
  // The mesh point it heads for; its own position when it has none.
  Vec3 Destination() const;
  bool HasDestination() const { return hasDestination_; }
  void ClearDestination();
  // Whether a complete path leads from the agent to `target` (the mesh point nearest it); `path`
  // receives it. False when either end is off the mesh, the target cannot be reached (then `path`
  // only has the status, no corners) or the agent is not in a crowd.
  bool HasCompletePath(Vec3 target, NavPath& path);
  // The status of the path it follows: Invalid with no destination or off the mesh.
  NavPathStatus PathStatus() const;
  bool PathPending() const;

  // Stop halts it at once and holds it there; Resume goes on toward the same destination.
  void Stop();
  void Resume();
  bool IsStopped() const { return stopped_; }

  Vec3 Velocity() const;      // metres per second; zero while out of the crowd
  float RemainingDistance();  // metres along the path to its end; 0 with no destination
  bool IsOnMesh() const;      // in a crowd and standing on its mesh
  // Places the agent at the mesh point nearest `position` at once (no walking), destination kept.
  void Warp(Vec3 position);
  // Places the agent at the mesh point nearest `position` keeping its planned path, for an agent
  // carried along by something else (a car it plans for): cheap enough for every frame. A jump of
  // more than a few metres is a Warp.
  void Follow(Vec3 position);
  // The next points it steers for along its path, nearest first (at most 4; the path's end last
  // when it is that near), as of the last crowd step; empty without a path.
  std::vector<Vec3> SteeringCorners() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<NavAgent>& c);

 private:
  friend class NavigationSystem;
  NavAgentSettings CurrentSettings() const;
  void Join(NavCrowd& crowd);
  void BeforeStep(NavCrowd& crowd);
  void Place(Vec3 position, bool keepPath);
  void AfterStep(NavCrowd& crowd);

  NavAgentHandle handle_;
  NavCrowd* crowd_ = nullptr;  // the crowd it belongs to, or null while out of one
  NavAgentSettings applied_;   // the settings last given to the crowd
  bool hasDestination_ = false;
  Vec3 destination_;
  bool stopped_ = false;
  uint64_t writtenVersion_ = 0;  // the transform's version after the agent last moved it
  bool warnedNoMesh_ = false;
};
