// Physics for scene objects: colliders (box, sphere, capsule, mesh), rigid bodies, the character
// body, trigger and collision hooks, and ray, line and sphere queries. Units: metres, seconds,
// kilograms, degrees for angles in fields, radians per second for angular velocity.
//
// Every live scene shares one world, stepped once per fixed step (0.02 s of scaled time) after the
// behaviours' FixedStep hooks; the trigger and collision hooks of both objects run right after it.
// A trigger overlap calls OnTriggerStay in every fixed step it lasts, its first included; its first
// step calls OnTriggerEnter just before that stay, and the first step without it OnTriggerExit.
// In a step, exits come before enters and enters before the stays of older overlaps, so a body
// passing from one volume into the next hears it leave the one before it enters the other.
// A collider is a body in the world while it is enabled and its object active. With an enabled
// Rigidbody on the same object the first collider there (a solid one before a trigger) is
// simulated, dynamic or kinematic, and moves the object; other colliders of that object and its
// children ride along as kinematic bodies, colliders without a Rigidbody above them are static.
// A Rigidbody without a collider on its own object does not move. Moving a transform moves its
// body. A collider leaving play (disabled, deactivated, destroyed) ends its contacts without exit
// hooks, and when it comes back it enters afresh. A kinematic body moved by its transform pushes
// what it meets, unless it jumps more than 2 m in one fixed step (then it is put there). Queries see bodies
// where the last fixed step left them, and colliders that joined since. Collider sizes scale with the
// object's world scale. A scene's "settings" may hold "physics":
// {"gravity": [x, y, z], "ignoreLayers": [[a, b], ...], "queriesHitTriggers": bool}.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bullet/physics_types.h"
#include "platform/component.h"
#include "platform/mesh.h"

class Rigidbody;

// How a query treats triggers: Default follows Physics::QueriesHitTriggers().
enum class TriggerQuery { Default, Ignore, Include };

class Collider : public Behaviour {
 public:
  bool isTrigger = false;  // reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding
  Vec3 center;             // offset of the shape in the object's local space, metres

  // The enabled Rigidbody on this object or the nearest ancestor having one, if any.
  Rigidbody* AttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<Collider>& c);

 protected:
  // The shape in the body's frame for the object's world scale; false (with `error`) if unusable.
  virtual bool BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const = 0;
  // A cheap summary of the shape fields: a change asks for a new shape.
  virtual uint64_t ShapeSignature() const = 0;

 private:
  friend class PhysicsSystem;
  friend class CharacterController;
  phys::BodyId body_;
  bool registered_ = false;
  bool needsBody_ = true;  // the body is to be made (again) before the next use
  bool broken_ = false;    // its shape could not be built; said once
  uint64_t shapeSignature_ = 0;
  Vec3 appliedScale_;
  bool appliedTrigger_ = false;
  int appliedLayer_ = 0;
  bool layerChanged_ = false;   // its object was told to move to another layer since then
  uint64_t syncedVersion_ = 0;  // the transform's version the body was last placed at
  bool movedByStep_ = false;    // the last step moved its object (an awake dynamic body)
  // Links kept between steps instead of being looked up in each: the Rigidbody driving or carrying
  // this collider and whether this collider is its primary, valid while linksValid_ (cleared when
  // a Rigidbody above it or a collider beside its Rigidbody comes or goes); and the Rigidbody
  // fields last given to the body.
  Rigidbody* rigidbody_ = nullptr;
  bool primary_ = false;
  bool linksValid_ = false;
  struct BodyFields {
    float mass = 0, drag = 0, angularDrag = 0;
    bool useGravity = false, isKinematic = false, freezeRotation = false;
    bool operator==(const BodyFields&) const = default;
  } appliedFields_;
  // The behaviours of this object that hear its trigger and collision reports, gathered again
  // when the object's components change (listenersVersion_ is its ComponentsVersion() + 1 then).
  std::vector<Behaviour*> listeners_;
  uint64_t listenersVersion_ = 0;
  // A static collider that has not changed for a while rests, and so does one whose body the world
  // has put to sleep: the step leaves it alone until it or an ancestor moves (watched through
  // `watched_`, its transform and their ancestors) or one of its fields is seen to change.
  bool resting_ = false;
  uint32_t quietSteps_ = 0;  // steps in a row it was looked at and found unchanged
  std::vector<Transform*> watched_;
};

class BoxCollider : public Collider {
 public:
  Vec3 size = {1, 1, 1};  // full extents in local space, metres, each > 0
  static void Describe(ClassInfo<BoxCollider>& c);

 protected:
  bool BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const override;
  uint64_t ShapeSignature() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // metres, > 0; scaled by the largest axis of the object's scale
  static void Describe(ClassInfo<SphereCollider>& c);

 protected:
  bool BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const override;
  uint64_t ShapeSignature() const override;
};

// Upright along the object's y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // metres, > 0; scaled by the larger of the x and z scales
  float height = 2.0f;  // total, caps included, metres; scaled by the y scale
  static void Describe(ClassInfo<CapsuleCollider>& c);

 protected:
  bool BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const override;
  uint64_t ShapeSignature() const override;
};

// Triangles of a mesh ("mesh:NAME": built-in or content/meshes/NAME.obj), for static and kinematic
// bodies only (on a dynamic Rigidbody's object it is made kinematic, with a warning).
class MeshCollider : public Collider {
 public:
  MeshAsset mesh;
  static void Describe(ClassInfo<MeshCollider>& c);

 protected:
  bool BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const override;
  uint64_t ShapeSignature() const override;
};

// How Rigidbody::AddForce applies its amount.
using ForceMode = phys::ForceMode;

// Makes the first collider of its object a moving body. Field changes apply at the next fixed
// step, or at once when a velocity or force is read or given; velocities and forces apply at once.
class Rigidbody : public Behaviour {
 public:
  float mass = 1.0f;          // kg, > 0
  float drag = 0.0f;          // per second, >= 0
  float angularDrag = 0.05f;  // per second, >= 0
  bool useGravity = true;
  bool isKinematic = false;     // moved only by its transform; pushes dynamic bodies
  bool freezeRotation = false;  // stays upright (or as its transform turns it), whatever hits it

  Vec3 Velocity() const;  // m/s; "velocity" in data and the console
  void SetVelocity(Vec3 metresPerSecond);
  Vec3 AngularVelocity() const;  // rad/s; "angularVelocity" in data and the console
  void SetAngularVelocity(Vec3 radiansPerSecond);
  float Speed() const { return Velocity().Length(); }
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Sets isKinematic and applies it now instead of at the next fixed step.
  void SetKinematic(bool kinematic);
  // The collider whose body it drives (see the top of this file), or null.
  Collider* Primary() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<Rigidbody>& c);

 private:
  friend class PhysicsSystem;
  // Velocities given before the body exists (in data, or right after the object is made).
  Vec3 startVelocity_;
  Vec3 startAngularVelocity_;
};

// What a character's Move touched, as bits.
enum CollisionFlags : uint8_t {
  kCollidedNone = phys::kTouchedNothing,
  kCollidedSides = phys::kTouchedSides,
  kCollidedAbove = phys::kTouchedAbove,
  kCollidedBelow = phys::kTouchedBelow,
};

// An upright capsule moved by Move, sliding along walls, climbing steps, standing on slopes up to
// the slope limit. Triggers see it; dynamic bodies bump into it without pushing it.
class CharacterController : public Collider {
 public:
  float height = 2.0f;       // total, caps included, metres; scaled by the y scale
  float radius = 0.5f;       // metres, > 0; scaled by the larger of the x and z scales
  float stepOffset = 0.3f;   // metres, 0..height
  float slopeLimit = 45.0f;  // degrees, 0..90

  // Moves the object by `motion` metres (world space) as far as the world lets it; returns what
  // it touched (CollisionFlags bits).
  uint8_t Move(Vec3 motion);
  // Whether the last Move ended on walkable ground ("isGrounded" in the console); before the first
  // Move, and after the object is placed elsewhere, whether it stands on walkable ground there.
  bool IsGrounded() const;
  // The bodies that move (not static, not triggers) close enough to touch it, as the last physics
  // step left them: which they are, and whether any is awake.
  phys::MoversNear MoversAround() const;
  // The speed of the last Move, m/s (its displacement over the frame or fixed step it ran in).
  Vec3 Velocity() const { return velocity_; }

  static void Describe(ClassInfo<CharacterController>& c);

 protected:
  bool BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const override;
  uint64_t ShapeSignature() const override;

 private:
  friend class PhysicsSystem;
  phys::CharacterSettings Settings(Vec3 scale) const;
  Vec3 velocity_;
};

// What a collision hook receives: the other collider, seen from the receiving object.
struct Collision {
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // the other's Rigidbody, if it has one
  Vec3 relativeVelocity;     // m/s: the receiver's velocity minus the other's, just before
  Vec3 point;                // a contact point, world space
  Vec3 normal;               // unit, pointing from the other towards the receiver
  float RelativeSpeed() const { return relativeVelocity.Length(); }
  GameObject& GetGameObject() const { return collider->GetGameObject(); }
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;  // metres from the ray's origin
  Ref<Collider> collider;
  Rigidbody* GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
  Transform& GetTransform() const { return collider->GetTransform(); }
};

constexpr uint32_t kAllLayers = phys::kAllLayers;
constexpr float kInfinity = phys::kUnlimited;

// Queries and world settings, over the running runtime's world.
namespace Physics {
Vec3 Gravity();
void SetGravity(Vec3 gravity);
// Bodies on the two layers (0..31) pass through each other when `ignore`.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
// Whether queries with UseGlobal hit triggers (true unless changed).
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

// The first collider met from `origin` along `direction` within `maxDistance`.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Default);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
             TriggerQuery triggers = TriggerQuery::Default);
// The first collider met on the segment from `start` to `end`.
bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = kAllLayers,
              TriggerQuery triggers = TriggerQuery::Default);
bool Linecast(Vec3 start, Vec3 end, uint32_t layerMask = kAllLayers,
              TriggerQuery triggers = TriggerQuery::Default);
// Changes whenever the solid colliders that never move (no Rigidbody above them, not characters,
// not triggers) change as queries see them: one made or gone, moved, reshaped, given another layer,
// or turned into a trigger or back. A query against those alone answers the same while it stands.
// 0 without physics.
uint64_t SceneryVersion();
// The colliders overlapping the sphere, each once.
std::vector<Ref<Collider>> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                         TriggerQuery triggers = TriggerQuery::Default);
}  // namespace Physics
