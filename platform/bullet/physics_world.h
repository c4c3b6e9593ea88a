// A world of bodies simulated by Bullet at a fixed step: shapes, static/kinematic/dynamic bodies,
// triggers, buffered reports, ray/line/sphere queries and the character body.
//
// Sections: the world and layers; bodies; motion of dynamic bodies; stepping and reports;
// queries; characters.
//
// Bodies are reached by generation-checked handles and carry one caller's value each. A call with
// a handle whose body was destroyed logs one warning (tag "Physics") and returns a neutral value.
// Nothing here calls back into the caller: reports are buffered by Step() and read after it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bullet/physics_types.h"

namespace phys {

struct WorldSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
  float fixedStep = 0.02f;           // seconds of simulated time per Step(), > 0
};

class World {
 public:
  explicit World(const WorldSettings& settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- The world and layers
  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);  // applies to every body that uses gravity, asleep or not
  float FixedStep() const;
  // Whether bodies on the two layers (0..31) meet. All pairs meet by default. Queries are not
  // affected; they take their own layer mask.
  bool LayersCollide(int layerA, int layerB) const;
  void SetLayersCollide(int layerA, int layerB, bool collide);

  // ---- Bodies
  // Empty when the shape can be built, else a sentence saying what is wrong with it.
  static std::string ShapeProblem(const ShapeDesc& shape);
  // A new body, or a null handle (with one logged error) when the description is unusable.
  BodyId CreateBody(const BodyDesc& desc);
  // Changes when a static solid body (not a trigger) is made, destroyed, moved, reshaped, enabled
  // or disabled, or given another layer, and when a static body becomes a trigger or stops being
  // one: a query against the static solids alone answers the same while it stands.
  uint64_t SceneryVersion() const;
  // Removes the body at once; its unread reports are skipped and its handle stays invalid.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  size_t BodyCount() const;

  BodyType Type(BodyId body) const;
  // Whether the body takes part in the next step's contact tests: false for a body asleep (it
  // and its contacts are kept as they were) and for static bodies, which only meet awake ones.
  bool IsAwake(BodyId body) const;
  uint64_t UserValue(BodyId body) const;
  Pose GetPose(BodyId body) const;
  Vec3 GetPosition(BodyId body) const;  // GetPose().position, without making the rotation
  // Teleports the body: no speed is gained from the jump; a dynamic body keeps its velocity.
  void SetPose(BodyId body, Pose pose);
  // Kinematic bodies: reach `pose` during the next step, pushing dynamic bodies on the way. Its
  // bounds follow in that step, so call it just before stepping: a query in between may miss it.
  void MoveKinematic(BodyId body, Pose pose);
  // Replaces the shape (for example after a change of size); false, with a log, if unusable.
  bool SetShape(BodyId body, const ShapeDesc& shape);
  // A disabled body leaves the world (no contacts, no queries, no reports beyond the exits of
  // its current overlaps) and keeps its state for when it is enabled again.
  bool IsEnabled(BodyId body) const;
  void SetEnabled(BodyId body, bool enabled);
  bool IsTrigger(BodyId body) const;
  void SetTrigger(BodyId body, bool trigger);
  int Layer(BodyId body) const;
  void SetLayer(BodyId body, int layer);  // 0..31
  // Two bodies that never touch each other, whatever their layers (parts of one thing). Ends
  // with either body.
  void SetIgnoreCollision(BodyId a, BodyId b, bool ignore);

  // ---- Motion of dynamic bodies (and kinematic ones where said)
  // Switches a dynamic body to kinematic and back at run time; either way it is left at rest.
  // Static bodies, characters and mesh bodies cannot switch (logged).
  void SetKinematic(BodyId body, bool kinematic);
  bool IsKinematic(BodyId body) const;
  float Mass(BodyId body) const;
  void SetMass(BodyId body, float kilograms);  // > 0
  // Linear velocity in m/s; for kinematic bodies and characters, the speed of their last move.
  Vec3 Velocity(BodyId body) const;
  void SetVelocity(BodyId body, Vec3 metresPerSecond);
  Vec3 AngularVelocity(BodyId body) const;  // rad/s about the world axes
  void SetAngularVelocity(BodyId body, Vec3 radiansPerSecond);
  bool UsesGravity(BodyId body) const;
  void SetUseGravity(BodyId body, bool useGravity);
  // A frozen body keeps its rotation whatever pushes it (its angular velocity is dropped).
  bool FreezesRotation(BodyId body) const;
  void SetFreezeRotation(BodyId body, bool freeze);
  float Drag(BodyId body) const;
  void SetDrag(BodyId body, float perSecond);  // >= 0
  float AngularDrag(BodyId body) const;
  void SetAngularDrag(BodyId body, float perSecond);  // >= 0
  // Forces act on the next step only; impulses and velocity changes at once. Ignored for bodies
  // that are not dynamic or are disabled.
  void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  // As AddForce, applied at a world-space point, so the body also turns.
  void AddForceAtPosition(BodyId body, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

  // ---- Stepping and reports
  // Advances the world by FixedStep(). Unread reports of the previous step are dropped.
  void Step();
  // Dynamic bodies that moved in the last step, in a fixed order; some may since be destroyed.
  std::span<const BodyId> MovedBodies() const;
  // Trigger reports cover every pair of a trigger and another body except two static ones
  // (neither can move into the other). Collision reports cover pairs of non-triggers of which at
  // least one is dynamic: an enter when they first touch, again only after they part.
  // A trigger pair reports an enter in the step it begins to overlap, a stay in each later step of
  // overlap and an exit in the first step it no longer does.
  // The next report of the last step, in a fixed order: trigger exits, trigger enters, trigger
  // stays (each in the order of the bodies' handles), then collisions. Reports naming a body
  // destroyed since the step are skipped. False when none is left.
  bool NextReport(Report& out);

  // ---- Queries (enabled bodies only; layerMask selects the bodies' layers)
  // The first body met by a ray from `origin` along `direction` (any length, not zero) within
  // `maxDistance` metres (kUnlimited for no end).
  std::optional<RayHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                uint32_t layerMask = kAllLayers,
                                TriggerHits triggers = TriggerHits::Include) const;
  // The first body met on the segment from `from` to `to`.
  std::optional<RayHit> LineCast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers,
                                 TriggerHits triggers = TriggerHits::Include) const;
  // Replaces `out` with the bodies overlapping the sphere, each once, in handle order; returns
  // their count.
  size_t OverlapSphere(Vec3 centre, float radius, std::vector<BodyId>& out, uint32_t layerMask = kAllLayers,
                       TriggerHits triggers = TriggerHits::Include) const;

  // ---- Characters: upright capsules moved only by MoveCharacter, seen by triggers and by
  // dynamic bodies, which they block without being pushed.
  BodyId CreateCharacter(const CharacterDesc& desc);
  // Moves the capsule by `displacement` metres, sliding along what it meets and climbing steps
  // up to the step offset; returns what it touched (CharacterContact bits).
  uint8_t MoveCharacter(BodyId character, Vec3 displacement);
  // Whether the last move ended on ground no steeper than the slope limit; for a character not
  // moved since it was made or placed, whether such ground lies just under it (or it sinks into it).
  bool IsGrounded(BodyId character) const;
  // The dynamic bodies whose bounds overlap the character's as of the last step, and the count of
  // the caller's moves (see MoversNear).
  MoversNear MoversAround(BodyId character) const;
  CharacterSettings GetCharacterSettings(BodyId character) const;
  bool SetCharacterSettings(BodyId character, const CharacterSettings& settings);

  struct Impl;  // the Bullet side, in world_impl.h
  // The Bullet side itself, for engine-layer kits built on Bullet's own parts (the raycast
  // vehicle); nothing outside platform/ reaches it.
  Impl& Internals() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace phys
