// The Bullet side of phys::World, shared by the world's source files and by nobody else.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/bullet/physics_world.h"

namespace phys {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation.Normalized()), ToBt(p.position));
}

// A built shape and everything it points into.
struct OwnedShape {
  std::unique_ptr<btCollisionShape> shape;  // what the body uses
  std::unique_ptr<btCollisionShape> child;  // the offset shape inside a compound, if any
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<btScalar> meshVertices;  // x, y, z per vertex
  std::vector<int> meshIndices;
};
OwnedShape BuildShape(const ShapeDesc& desc);  // desc must pass World::ShapeProblem

// Built shapes by size, shared by every body of that size: a crowd of one template's capsules is
// one shape, read from the cache the step keeps warm, not a thousand copies. Bullet never changes
// a shape it is given, and a body whose size changes takes another. Mesh shapes are not shared.
class ShapeCache {
 public:
  std::shared_ptr<const OwnedShape> Get(const ShapeDesc& desc);  // desc must pass ShapeProblem

 private:
  using Key = std::array<float, 9>;  // kind, half extents, radius, height, centre
  std::map<Key, std::weak_ptr<const OwnedShape>> shapes_;
  size_t sweepAt_ = 64;  // forget the shapes no body holds once this many are kept
};

struct CharacterState {
  CharacterSettings settings;
  bool grounded = false;  // what the last move ended on
  bool placed = true;     // put somewhere (made, or set) and not moved since: grounded is not known
};

struct BodySlot {
  uint32_t generation = 1;
  bool live = false;
  BodyType type = BodyType::Static;
  bool isMesh = false;
  bool trigger = false;
  bool enabled = true;
  bool useGravity = true;
  bool freezeRotation = false;
  int layer = 0;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  uint64_t user = 0;
  // Dynamic bodies awake as a step begins: their velocity then, for the relative speed of new
  // contacts, recorded for step `velocityStep` (a body asleep then was at rest).
  Vec3 velocityBeforeStep;
  uint64_t velocityStep = 0;
  std::shared_ptr<const OwnedShape> shape;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<CharacterState> character;  // characters only
  std::vector<BodyId> ignored;                // bodies it never touches
};

// A pair of bodies touching in the last step, keyed by their packed handles (first < second).
struct TouchingPair {
  uint64_t first = 0;
  uint64_t second = 0;
  BodyId trigger;  // trigger pairs: the trigger and the other body
  BodyId other;
  Vec3 point;  // contact pairs: a point and the normal pointing from `second` to `first`
  Vec3 normal;
  uint64_t seen = 0;   // the last step it was found touching
  uint64_t since = 0;  // the step it began touching
  bool operator<(const TouchingPair& o) const {
    return first != o.first ? first < o.first : second < o.second;
  }
  bool SameBodies(const TouchingPair& o) const { return first == o.first && second == o.second; }
};

// Decides which pairs Bullet's broadphase keeps: bodies on layers that meet, and of those only
// pairs where something can happen (a dynamic body or a trigger is in it).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct World::Impl {
  WorldSettings settings;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  PairFilter pairFilter;
  std::array<uint32_t, kLayerCount> layerMasks;  // per layer: the layers it meets

  std::vector<BodySlot> slots;
  std::vector<uint32_t> freeSlots;
  size_t liveCount = 0;

  // The pairs touching now, sorted, kept from step to step: a step only adds the pairs that
  // began touching (first gathered in `began*`) and drops those that parted.
  std::vector<TouchingPair> triggerPairs, beganTriggers;
  std::vector<TouchingPair> contactPairs, beganContacts;
  uint64_t stepCount = 0;
  // The dynamic bodies in the world, in Bullet's own order of its moving bodies, apart from the
  // kinematic ones and the characters, of which the step has nothing to read: a crowd of those
  // costs the step nothing. Made again after a body joins or leaves the world (every change of a
  // body's kind does both).
  std::vector<const btRigidBody*> dynamicBodies;
  bool dynamicBodiesStale = true;
  const std::vector<const btRigidBody*>& DynamicBodies();
  // Bumped by every move of a body the caller moves (kinematic ones, characters, teleports): the
  // world's own steps move only dynamic bodies.
  uint64_t placedMoves = 0;
  // Bumped by every change that may touch a static solid body (see World::SceneryVersion).
  uint64_t sceneryVersion = 1;
  void NoteSceneryChange(const BodySlot& slot) {
    if (slot.type == BodyType::Static && !slot.trigger) ++sceneryVersion;
  }
  // What the last step changed: trigger exits and enters, then collision enters. Stays are read
  // straight from `triggerPairs`.
  std::vector<Report> changes, collisions;
  size_t nextChange = 0, nextStay = 0, nextCollision = 0;
  std::vector<BodyId> moved;

  explicit Impl(const WorldSettings& s);
  ~Impl();

  // The live slot of `id`, or null after logging that `what` was asked of a stale handle.
  BodySlot* Find(BodyId id, std::string_view what);
  const BodySlot* Find(BodyId id, std::string_view what) const;
  BodyId IdOf(uint32_t index) const { return {index, slots[index].generation}; }
  // A Bullet body carries its whole handle (slot index and generation), so that the step's walks
  // over bodies and contacts name them without reading their slots.
  static void Label(btCollisionObject& object, BodyId id) {
    object.setUserIndex(int(id.index));
    object.setUserIndex2(int(id.generation));
  }
  static BodyId IdOf(const btCollisionObject* object) {
    return {uint32_t(object->getUserIndex()), uint32_t(object->getUserIndex2())};
  }

  BodyId NewSlot();
  // Adds the body to the Bullet world with its layer's filter, or removes it.
  void AddToWorld(BodySlot& slot);
  void RemoveFromWorld(BodySlot& slot);
  // Applies type, trigger, mass, damping and gravity to the Bullet body (it must be out of the world).
  void ApplyBodyState(BodySlot& slot);
  void ApplyDamping(BodySlot& slot);
  // Gives the slot (and its Bullet body, if made) the shape of `desc`, shared when it can be.
  void InstallShape(BodySlot& slot, const ShapeDesc& desc);
  ShapeCache shapes;

  void GatherReports();
};

// Bullet's ray test of `world` from `from` to `to` into `result`, with boxes met in closed form
// rather than by Bullet's iterative convex cast: the same hits, fractions and normals, faster.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

// Damping factor per Bullet's convention for a drag given per second.
float DampingForDrag(float dragPerSecond, float step);
bool IsFinite(Vec3 v);
bool ValidLayer(int layer);

}  // namespace phys
