// The plain-library side of the car benchmark: the walled test track's ring in lanes, and
// Bullet's raycast vehicles driven by the same rules as the car kit's computer driver and
// controller (look-ahead steering, slowing for turns, an obstacle ray, force curve, brakes,
// anti-roll and air drag), stepped at the engine's fixed step.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/bullet/plain_bullet.h"
#include "platform/base/math.h"

namespace plain_vehicles {

constexpr int kLanes = 10;

// Lane k runs round the ring k metres (of -18..18) outside the middle of the road.
float LaneOffset(int lane) { return -18.0f + 4.0f * float(lane); }
// Even indices are the corners and odd ones the middles of the sides. The index wraps at eight but
// must not be negative. Lane 0 has half sides of 127 and 37 m, lane 9 of 163 and 73 m.
Vec3 LanePoint(int lane, int i) {
  const float xs[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, zs[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  float d = LaneOffset(lane);
  return {xs[i % 8] * (145 + d), 0, zs[i % 8] * (55 + d)};
}
// Car c of those on a lane: spread evenly along its eight legs.
void StartOf(int lane, int c, int perLane, Vec3& at, float& yawDegrees, int& next) {
  // Needs c below perLane, so that s runs out within the eight legs. Lane 0 is 656 m round: car 1
  // of 4 gets s = 164, passes the first 127 m leg and starts 37 m into the second, with next = 2.
  float total = 0, legs[8];
  for (int i = 0; i < 8; ++i) total += legs[i] = Distance(LanePoint(lane, i), LanePoint(lane, i + 1));
  float s = total * float(c) / float(perLane);
  int i = 0;
  while (s > legs[i]) s -= legs[i++];
  Vec3 a = LanePoint(lane, i), b = LanePoint(lane, i + 1);
  Vec3 dir = (b - a).Normalized();
  at = a + dir * s + Vec3{0, 0.4f, 0};
  // Yaw 0 faces +z and 90 faces +x, matching the forward axis that Drive reads from the basis.
  yawDegrees = std::atan2(dir.x, dir.z) * kRadToDeg;
  next = (i + 1) % 8;
}

// The body belongs to PlainTrack::bodies. The vehicle uses the raycaster, so it is declared after
// it and destroyed first. `next` is the lane point being driven to, and steerNow the wheel angle
// in degrees, kept between steps.
struct PlainCar {
  btRigidBody* body = nullptr;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  int lane = 0, next = 0, gear = 1;
  float steerNow = 0;
};

// What the test car and its driver are set to (tests/data/cars/templates/TestCar.json and the
// kits' defaults).
constexpr float kMass = 1200, kTopKmh = 90, kBrakeDistance = 35, kRolling = 250, kAirDrag = 0.4f;
// Speeds are in km/h, distances in metres and kDecel in m/s². A steer gain of 1.6 per radian
// reaches full lock at about 36 degrees off course.
constexpr float kCruise = 60, kCorner = 25, kLookAhead = 9, kSlowDown = 30, kObstacle = 12;
constexpr float kPass = 8, kDecel = 6, kSteerGain = 1.6f, kAntiRoll = 25000, kTravel = 0.15f;
// Drive relies on this order: 0 and 1 are the steered front pair, 2 and 3 the driven rear pair.
const Vec3 kWheels[4] = {
    {-0.8f, 0.35f, 1.4f}, {0.8f, 0.35f, 1.4f}, {-0.8f, 0.35f, -1.4f}, {0.8f, 0.35f, -1.4f}};

Vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 B(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Newtons, linear between the curve's points: 25 km/h gives 5250, 70 gives 2250.
float EngineForce(float kmh) {
  const Vec2 curve[3] = {{0, 6000}, {50, 4500}, {90, 0}};
  if (kmh >= curve[2].x) return 0;
  if (kmh <= 0) return curve[0].y;
  int i = kmh <= curve[1].x ? 1 : 2;
  return Lerp(curve[i - 1].y, curve[i].y, (kmh - curve[i - 1].x) / (curve[i].x - curve[i - 1].x));
}

// The obstacle ray starts 2 m ahead of the body's origin, still inside the 2.1 m half length of
// the chassis, so the car itself has to be filtered out. Objects without contact response, such as
// triggers, don't count as obstacles.
struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
  NotSelf(const btVector3& a, const btVector3& b, const btCollisionObject* self)
      : ClosestRayResultCallback(a, b), self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self_ && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self_;
};

// Call Drive once per car, then scene.Step(): the forces Drive applies add up until the step
// consumes them. The scene is declared first so that it outlives the bodies and vehicles that use
// its world.
struct PlainTrack {
  plain_bullet::Scene scene;
  btBoxShape chassisBox{btVector3(0.9f, 0.5f, 2.1f)};
  btCompoundShape chassis;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<PlainCar> cars;
  btRaycastVehicle::btVehicleTuning tuning;

  explicit PlainTrack(int count) {
    scene.AddBox({200, 0.5f, 100}, {0, -0.5f, 0}, 0);
    scene.AddBox({172, 1.5f, 1}, {0, 1.5f, -81}, 0);
    scene.AddBox({172, 1.5f, 1}, {0, 1.5f, 81}, 0);
    scene.AddBox({1, 1.5f, 80}, {-171, 1.5f, 0}, 0);
    scene.AddBox({1, 1.5f, 80}, {171, 1.5f, 0}, 0);
    // The centre block leaves a road 50 m wide to the walls; the innermost and outermost lanes
    // each run 7 m clear of them.
    scene.AddBox({120, 1.5f, 30}, {0, 1.5f, 0}, 0);
    // Raising the box puts the body's origin, its centre of mass, 0.75 m below the box's centre.
    // All cars share this one shape.
    chassis.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.75f, 0)), &chassisBox);
    tuning.m_suspensionStiffness = 35;
    tuning.m_suspensionDamping = 3;
    tuning.m_suspensionCompression = 2.25f;
    tuning.m_frictionSlip = 2.2f;
    tuning.m_maxSuspensionForce = 100000;
    tuning.m_maxSuspensionTravelCm = kTravel * 100;
    cars.resize(size_t(count));
    for (int n = 0; n < count; ++n) {
      PlainCar& car = cars[size_t(n)];
      // Cars are dealt to the lanes in turn, so an even spread needs a count that is a multiple of
      // ten: of 40 cars, car 23 is number 2 of the 4 on lane 3.
      car.lane = n % kLanes;
      Vec3 at;
      float yaw;
      StartOf(car.lane, n / kLanes, count / kLanes, at, yaw, car.next);
      btVector3 inertia;
      chassis.calculateLocalInertia(kMass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassis, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), yaw * kDegToRad), B(at));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      car.body = bodies.back().get();
      // No linear damping, because Drive applies the air drag itself.
      car.body->setDamping(0, 0.002f);
      car.body->forceActivationState(DISABLE_DEACTIVATION);
      scene.world.addRigidBody(car.body);
      car.raycaster = std::make_unique<btDefaultVehicleRaycaster>(&scene.world);
      car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.body, car.raycaster.get());
      car.vehicle->setCoordinateSystem(0, 1, 2);
      for (int w = 0; w < 4; ++w)
        car.vehicle
            ->addWheel(B(kWheels[w]), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.36f, tuning, w < 2)
            .m_rollInfluence = 0.1f;
    }
  }
  // The scene's destructor removes only its own bodies, so these must leave the world before they
  // are freed.
  ~PlainTrack() {
    for (auto& b : bodies) scene.world.removeRigidBody(b.get());
  }

  void Drive(PlainCar& car, float dt) {
    const btTransform& t = car.body->getWorldTransform();
    Vec3 at = V(t.getOrigin()), forward = V(t.getBasis().getColumn(2));
    if (Distance(Flat(LanePoint(car.lane, car.next)), Flat(at)) < kPass) car.next = (car.next + 1) % 8;
    // The look-ahead point on the lane, as the kit's driver finds it.
    Vec3 a = Flat(LanePoint(car.lane, car.next + 7)), b = Flat(LanePoint(car.lane, car.next));
    // `a` is the point before `next`, written as next + 7 to keep the index from going negative.
    float length = Distance(a, b), along = Clamp(Dot(Flat(at) - a, (b - a) / length), 0.0f, length);
    // Whatever passes the corner is laid along the following leg: 121 m along a 127 m leg, the aim
    // is 3 m past the corner.
    Vec3 aim = along + kLookAhead <= length ? a + (b - a) / length * (along + kLookAhead)
                                            : b + (Flat(LanePoint(car.lane, car.next + 1)) - b).Normalized() *
                                                      (along + kLookAhead - length);
    Vec3 toAim = aim - Flat(at);
    float steer =
        Clamp(SignedAngleDegrees(Flat(forward), toAim, Vec3::Up()) * kDegToRad * kSteerGain, -1.0f, 1.0f);

    float kmh = std::fabs(car.vehicle->getCurrentSpeedKmHour());
    // The obstacle ray along the course, up to the next turn.
    float ms = kmh / 3.6f;
    // Stopping distance plus 12 m, about 35 m at 60 km/h, before the cap.
    float reach =
        std::min(kObstacle + ms * ms / (2 * kDecel),
                 std::max(Distance(Flat(LanePoint(car.lane, car.next)), Flat(at)) + kPass, toAim.Length()));
    Vec3 origin = at + Vec3{0, 0.7f, 0} + Flat(forward).Normalized() * 2.0f;
    btVector3 from = B(origin), to = B(origin + toAim.Normalized() * reach);
    NotSelf ray(from, to, car.body);
    scene.world.rayTest(from, to, ray);

    Vec3 in = Flat(LanePoint(car.lane, car.next) - LanePoint(car.lane, car.next + 7));
    Vec3 out = Flat(LanePoint(car.lane, car.next + 1) - LanePoint(car.lane, car.next));
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. The
    // turn is 0 at the middle of a side.
    float turn = std::acos(Clamp(Dot(in.Normalized(), out.Normalized()), -1.0f, 1.0f));
    float corner = Lerp(kCruise, kCorner, Clamp01(turn / (kPi / 2))) / 3.6f;
    float toCorner = Distance(Flat(LanePoint(car.lane, car.next)), Flat(at));
    // The speed from which kDecel still reaches the corner speed 8 m before the point: 20 m from a
    // right-angle corner that is about 50 km/h.
    float wanted = toCorner > kSlowDown
                       ? kCruise
                       : std::min(kCruise, 3.6f * std::sqrt(corner * corner +
                                                            2 * kDecel * std::max(0.0f, toCorner - kPass)));
    if (ray.hasHit()) wanted = 0;
    float throttle = 0, brake = 0;
    // Throttle and brake are never both set. Throttle is full from 7 km/h below the wanted speed,
    // the brake from 15 above it.
    if (wanted <= 0.5f)
      brake = kmh > 1 ? 1 : 0;
    else if (kmh < wanted)
      throttle = Clamp01((wanted - kmh) / 10 + 0.3f);
    else
      brake = Clamp01((kmh - wanted) / 15);

    // The controller's share of the work: engine, brakes, steering, anti-roll and air.
    float top = kTopKmh / 3.6f;
    // Force that stops the car from top speed within kBrakeDistance (m·v²/2d): about 10,700 N at
    // full brake.
    float brakeForce = brake * kMass * top * top / (2 * kBrakeDistance);
    if (throttle == 0 && brake == 0) brakeForce = kRolling;
    float engine = throttle * EngineForce(std::max(0.0f, car.vehicle->getCurrentSpeedKmHour()));
    float maxSteer = Lerp(34.0f, 7.0f, Clamp01(kmh / kTopKmh));
    // At most 2.4 degrees per 0.02 s step.
    car.steerNow = MoveTowards(car.steerNow, steer * maxSteer, 120 * dt);
    for (int w = 0; w < 4; ++w) {
      car.vehicle->applyEngineForce(w >= 2 ? engine / 2 : 0, w);
      // Bullet takes the brake as an impulse, hence the dt.
      car.vehicle->setBrake(brakeForce / 4 * dt, w);
      car.vehicle->setSteeringValue(w < 2 ? car.steerNow * kDegToRad : 0, w);
    }
    // The vehicle isn't registered with the world, so this call runs its suspension and tyres. It
    // also refreshes the wheel contacts that the anti-roll below reads.
    car.vehicle->updateVehicle(dt);
    btVector3 up = t.getBasis().getColumn(1);
    for (int w = 0; w < 4; w += 2) {
      const btWheelInfo &l = car.vehicle->getWheelInfo(w), &r = car.vehicle->getWheelInfo(w + 1);
      // 0 at full extension or in the air, 0.5 at rest length, 1 when fully compressed.
      auto squeeze = [](const btWheelInfo& i) {
        return i.m_raycastInfo.m_isInContact
                   ? (i.m_suspensionRestLength1 + kTravel - i.m_raycastInfo.m_suspensionLength) /
                         (2 * kTravel)
                   : 0;
      };
      // A 5 cm difference across the axle gives 1250 N, up on the more squeezed side and down on
      // the other, so the car gets a roll torque but no net lift.
      float force = (squeeze(l) - squeeze(r)) * 2 * kTravel * kAntiRoll;
      car.body->applyForce(up * force, t.getBasis() * B(kWheels[w]));
      car.body->applyForce(up * -force, t.getBasis() * B(kWheels[w + 1]));
    }
    btVector3 v = car.body->getLinearVelocity();
    if (v.length() > 0.1f) car.body->applyCentralForce(v * (-kAirDrag * v.length()));
  }
};

}  // namespace plain_vehicles
