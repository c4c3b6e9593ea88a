#include "platform/kits/car_bumper.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/car_controller.h"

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
}  // namespace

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
  for (const Ref<Collider>& found :
       Physics::OverlapSphere(t.Position(), around, kAllLayers, TriggerQuery::Ignore)) {
    Collider* walker = found.Get();
    float radius = walker ? WalkerRadius(*walker) : 0;
    if (radius <= 0 || !walker->IsActiveAndEnabled() || walker->GetTransform().IsChildOf(&t)) continue;
    Transform& body = walker->GetTransform();
    Vec3 offset = body.Position() - t.Position();
    Vec3 local{Dot(offset, t.Right()), 0, Dot(offset, t.Forward())};
    float along = local.z * float(heading);  // metres ahead of the centre in the way the car goes
    float widthClear = footprint.halfWidth + radius + kClearance;
    if (along < 0 || along > bumper + radius + reach || std::fabs(local.x) >= widthClear) continue;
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
