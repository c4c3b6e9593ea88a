#include "platform/kits/car_bumper.h"

#include <algorithm>
#include <cmath>

#include "platform/bullet/world_impl.h"
#include "platform/kits/car_controller.h"
#include "platform/physics_system.h"

namespace {
constexpr float kLeastShoveSpeed = 0.3f;  // m/s: below this the pedals, not the motion, say the way
constexpr float kClearance = 0.15f;       // metres kept between the shoved capsule and the body
constexpr float kReachSeconds = 0.25f;    // how far ahead of the bumper, in time at this speed
constexpr float kLeastReach = 0.6f;       // metres ahead of the bumper looked at even when slow
}  // namespace

CarFootprint FootprintOf(const CarController& car) {
  CarFootprint f;
  const Transform& t = car.GetTransform();
  Vec3 scale = t.LossyScale();
  if (auto* box = car.GetGameObject().GetComponent<BoxCollider>()) {
    f.halfWidth = box->size.x * std::fabs(scale.x) / 2;
    f.front = (box->center.z + box->size.z / 2) * std::fabs(scale.z);
    f.rear = (box->size.z / 2 - box->center.z) * std::fabs(scale.z);
    return f;
  }
  if (car.wheels.empty()) return f;
  float side = 0, ahead = -1e9f, behind = 1e9f;
  for (const CarWheel& w : car.wheels) {
    side = std::max(side, std::fabs(w.position.x));
    ahead = std::max(ahead, w.position.z);
    behind = std::min(behind, w.position.z);
  }
  f.halfWidth = side + car.wheelRadius;
  f.front = ahead + 2 * car.wheelRadius;
  f.rear = -behind + 2 * car.wheelRadius;
  return f;
}

namespace {
// The radius of a body that walks: a character capsule, or a kinematic capsule moved by its
// agent (it walks through the same transform). 0 for anything else.
float WalkerRadius(const Collider& c) {
  if (auto* character = dynamic_cast<const CharacterController*>(&c)) return character->radius;
  auto* capsule = dynamic_cast<const CapsuleCollider*>(&c);
  const Rigidbody* body = capsule ? capsule->AttachedRigidbody() : nullptr;
  return body && body->isKinematic ? capsule->radius : 0;
}

// Gathers the solid bodies that only their owners move (characters and kinematic bodies) from the
// broadphase: the street and the buildings under a car are passed over without a shape test.
struct CallerMovedBodies : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->isKinematicObject() && object->hasContactResponse())
      indices.push_back(object->getUserIndex());
    return true;
  }
  std::vector<int> indices;
};

// A walker near `car`, in the car's level frame.
struct WalkerNear {
  Collider* collider;
  float radius;
  Vec3 local;  // x to the car's right, z ahead of its origin
};

// The active walkers other than the car's own parts whose bounds meet the level square of
// `around` metres each way round the car's origin, from 1 m below it to 3 m above.
std::vector<WalkerNear> WalkersAround(const CarController& car, float around) {
  std::vector<WalkerNear> found;
  PhysicsSystem* physics = PhysicsOfRuntime();
  if (!physics) return found;
  const Transform& t = car.GetTransform();
  Vec3 at = t.Position();
  phys::World::Impl& world = physics->World().Internals();
  CallerMovedBodies bodies;
  world.world->getBroadphase()->aabbTest(phys::ToBt(at - Vec3{around, 1, around}),
                                         phys::ToBt(at + Vec3{around, 3, around}), bodies);
  for (int index : bodies.indices) {
    Collider* walker = physics->ColliderOf(world.IdOf(uint32_t(index)));
    float radius = walker ? WalkerRadius(*walker) : 0;
    if (radius <= 0 || !walker->IsActiveAndEnabled() || walker->GetTransform().IsChildOf(&t)) continue;
    Vec3 offset = walker->GetTransform().Position() - at;
    found.push_back({walker, radius, {Dot(offset, t.Right()), 0, Dot(offset, t.Forward())}});
  }
  return found;
}

// Whether `walker` stands in the car's way: from the car's centre to `ahead` metres past the
// bumper (`heading` 1 forward, -1 back), as wide as the car plus the walker and a clearance.
bool InTheWay(const WalkerNear& walker, const CarFootprint& footprint, int heading, float bumper,
              float ahead) {
  float along = walker.local.z * float(heading);  // metres ahead of the centre in the way the car goes
  return along >= 0 && along <= bumper + walker.radius + ahead &&
         std::fabs(walker.local.x) < footprint.halfWidth + walker.radius + kClearance;
}
}  // namespace

std::optional<float> WalkerAhead(const CarController& car, const CarFootprint& footprint, float reach) {
  std::optional<float> nearest;
  for (const WalkerNear& walker : WalkersAround(car, footprint.front + reach + 1)) {
    if (!InTheWay(walker, footprint, 1, footprint.front, reach)) continue;
    float gap = std::max(0.0f, walker.local.z - walker.radius - footprint.front);
    if (!nearest || gap < *nearest) nearest = gap;
  }
  return nearest;
}

std::vector<CarShove> ShoveCharactersFromPath(CarController& car, const CarFootprint& footprint,
                                              float forwardMs, int pushing, float dt) {
  std::vector<CarShove> shoved;
  // A car held at the bumper barely moves, so the pedal says which way it pushes.
  int heading = std::fabs(forwardMs) >= kLeastShoveSpeed ? (forwardMs > 0 ? 1 : -1) : pushing;
  if (heading == 0) return shoved;
  Transform& t = car.GetTransform();
  float bumper = heading > 0 ? footprint.front : footprint.rear;
  float reach = std::max(kLeastReach, std::fabs(forwardMs) * (dt + kReachSeconds));
  float around = std::hypot(footprint.halfWidth, bumper + reach) + 1;
  for (const WalkerNear& near : WalkersAround(car, around)) {
    if (!InTheWay(near, footprint, heading, bumper, reach)) continue;
    Collider* walker = near.collider;
    Transform& body = walker->GetTransform();
    Vec3 local = near.local;
    float widthClear = footprint.halfWidth + near.radius + kClearance;
    // Out to the side it stands on (the right when dead centre), clear of the body's side.
    float side = local.x < 0 ? -1.0f : 1.0f;
    Vec3 push = t.Right() * (side * widthClear - local.x);
    push.y = 0;
    if (auto* character = dynamic_cast<CharacterController*>(walker))
      character->Move(push);
    else
      body.SetPosition(body.Position() + push);
    Vec3 way = t.Forward() * float(heading);
    way.y = 0;
    shoved.push_back({walker, std::fabs(forwardMs), way.Normalized()});
  }
  return shoved;
}
