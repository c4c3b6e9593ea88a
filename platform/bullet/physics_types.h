// Plain values exchanged with the physics world: body handles, shape and body descriptions,
// reports read after a step and query answers. No Bullet type appears here.
// Units: metres, seconds, kilograms, radians for angular velocity, degrees where a name says so.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/base/math.h"

namespace phys {

// A body's handle: a slot and the generation it was created in. A handle stays valid until its
// body is destroyed; after that it never becomes valid again, even when the slot is reused.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never handed out, so a default handle is null
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const BodyId&) const = default;
  // One number per handle, for maps and sorting.
  constexpr uint64_t Packed() const { return (uint64_t{generation} << 32) | index; }
};

// Position and rotation of a body in world space.
struct Pose {
  Vec3 position;
  Quat rotation;
};

constexpr int kLayerCount = 32;                                       // layers are 0..31
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;                          // a layer mask naming every layer
constexpr float kUnlimited = std::numeric_limits<float>::infinity();  // a ray without end

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// A collision shape in the body's own frame. Sizes are world sizes (the caller applies scale).
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box: half size along each axis, each > 0
  float radius = 0.5f;                 // sphere and capsule, > 0
  float height = 2.0f;                 // capsule: total length along local y, caps included
  Vec3 center;                         // offset of the shape from the body's origin
  std::vector<Vec3> vertices;          // mesh: vertices in the body's frame
  std::vector<uint32_t> indices;       // mesh: three per triangle, each < vertices.size()

  static ShapeDesc Box(Vec3 halfExtents, Vec3 center = {});
  static ShapeDesc Sphere(float radius, Vec3 center = {});
  static ShapeDesc Capsule(float radius, float height, Vec3 center = {});
  static ShapeDesc Mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
};

// Static bodies never move by themselves; kinematic ones are moved only by the caller and push
// dynamic ones; dynamic ones are moved by the simulation. Characters are made by CreateCharacter.
enum class BodyType : uint8_t { Static, Kinematic, Dynamic, Character };

struct BodyDesc {
  ShapeDesc shape;
  BodyType type = BodyType::Static;  // Static, Kinematic or Dynamic; mesh shapes are never Dynamic
  Pose pose;
  float mass = 1.0f;          // kg, > 0; used by dynamic bodies
  float drag = 0.0f;          // per second, >= 0: linear speed falls by 1/(1 + drag*step) a step
  float angularDrag = 0.05f;  // per second, >= 0: the same for angular speed
  bool useGravity = true;
  bool freezeRotation = false;  // dynamic bodies: forces and contacts never turn it
  bool trigger = false;         // reports overlaps instead of colliding
  bool enabled = true;          // a disabled body is outside the world until enabled again
  int layer = 0;                // 0..31
  Vec3 velocity;                // m/s, dynamic bodies
  Vec3 angularVelocity;         // rad/s, dynamic bodies
  uint64_t user = 0;            // the caller's value, handed back unchanged
};

// The upright capsule a character body is made of.
struct CharacterSettings {
  float height = 2.0f;              // total height, caps included; at least 2 * radius
  float radius = 0.5f;              // > 0
  float stepOffset = 0.3f;          // highest step climbed while walking, 0..height
  float slopeLimitDegrees = 45.0f;  // steepest ground stood on, 0..90
};

struct CharacterDesc {
  CharacterSettings settings;
  Vec3 position;  // centre of the capsule
  int layer = 0;  // 0..31
  bool enabled = true;
  uint64_t user = 0;
};

// What a character's move touched, as a set of bits.
enum CharacterContact : uint8_t {
  kTouchedNothing = 0,
  kTouchedSides = 1,  // walls and slopes steeper than the slope limit
  kTouchedAbove = 2,  // ceilings
  kTouchedBelow = 4,  // ground no steeper than the slope limit
};

// How a force is applied by AddForce.
enum class ForceMode : uint8_t {
  Force,           // N, spread over the next step
  Acceleration,    // m/s², spread over the next step, mass ignored
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, mass ignored
};

enum class ReportKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

// One event of the last step. For trigger kinds, `a` is the trigger and `b` the other body
// (when both are triggers, either may be `a`) and the vectors are zero. For a collision,
// `relativeVelocity` is a's velocity minus b's just before they touched, `point` a contact
// point and `normal` the contact normal pointing from b towards a.
struct Report {
  ReportKind kind = ReportKind::TriggerEnter;
  BodyId a;
  BodyId b;
  Vec3 point;
  Vec3 normal;
  Vec3 relativeVelocity;
  float RelativeSpeed() const { return relativeVelocity.Length(); }
};

enum class TriggerHits : uint8_t { Include, Ignore };

// The first thing a ray met.
// Which dynamic bodies are close enough to touch a character, as a signature, whether any is
// awake, and how many moves the caller has made of the bodies it moves. While it stays the same
// with none awake, and no static body changes, a character standing still stays as it is.
struct MoversNear {
  uint64_t signature = 0;
  bool anyAwake = false;
  uint64_t placedMoves = 0;  // moves of kinematic bodies and characters anywhere, and teleports
  bool operator==(const MoversNear&) const = default;
};

struct RayHit {
  Vec3 point;
  Vec3 normal;     // unit surface normal at the point, facing the ray's origin side
  float distance;  // metres from the ray's origin
  BodyId body;
};

}  // namespace phys
