/*
 * Mounts Bullet's raycast vehicle on a dynamic body and keeps the vehicle, its ray caster and the
 * body's handle together in Parts. Build comes first: until then the setters do nothing and the
 * readers return defaults. In a step, SetWheelInput and SetWheelGrip store values per wheel,
 * Update casts the rays and turns those values into impulses on the chassis, and WheelContact and
 * Wheel read what that cast left. Calls that touch the body check its handle first, because the
 * world can drop the body while the vehicle still points to it.
 */
#include "platform/kits/raycast_car.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/bullet/world_impl.h"

namespace {
constexpr std::string_view kTag = "RaycastCar";

// The closest solid body on a wheel's ray, skipping triggers, the chassis and the car's parts.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const std::vector<const btCollisionObject*>& skip)
      : ClosestRayResultCallback(from, to), skip_(skip) {}
  // Filters objects before their shapes are tested, so a skipped one never becomes the closest hit
  // and the ground behind it is still found.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object->hasContactResponse()) return false;
    if (std::find(skip_.begin(), skip_.end(), object) != skip_.end()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  // Held by reference: a ray lives only within one castRay call, and the caster that owns the list
  // outlives it.
  const std::vector<const btCollisionObject*>& skip_;
};

class WheelRaycaster : public btVehicleRaycaster {
 public:
  explicit WheelRaycaster(btDynamicsWorld& world) : world_(world) {}
  // The vehicle takes a non-null result as ground contact and works out the spring length from the
  // hit fraction. With a rest length of 0.3 and a radius of 0.36 the ray is 0.66 m long, so a
  // fraction of 0.9 is a hit at 0.594 m and leaves the spring 0.234 m long.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    WheelRay ray(from, to, skip);
    phys::RayTest(world_, from, to, ray);
    if (!ray.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
    if (!body) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }
  std::vector<const btCollisionObject*> skip;

 private:
  btDynamicsWorld& world_;
};

// Null unless the handle finds a slot that holds a dynamic body, so callers test a single pointer.
btRigidBody* BodyIn(phys::World& world, phys::BodyId id) {
  phys::BodySlot* slot = world.Internals().Find(id, "a car on it");
  return slot && slot->body && slot->type == phys::BodyType::Dynamic ? slot->body.get() : nullptr;
}
}  // namespace

struct RaycastCar::Parts {
  phys::World* world = nullptr;
  phys::BodyId chassis;
  // Not owned, and left dangling when the world drops the body: reach it through LiveBody.
  btRigidBody* body = nullptr;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<WheelRaycaster> raycaster;
  // Declared after the raycaster, to which it holds a plain pointer, so that it is destroyed
  // first.
  std::unique_ptr<btRaycastVehicle> vehicle;
  // The chassis while its body is still in the world: a car whose collider leaves play loses
  // the body under its vehicle until the controller clears or rebuilds it.
  btRigidBody* LiveBody() const { return vehicle && world->IsValid(chassis) ? body : nullptr; }
};

RaycastCar::RaycastCar() : parts_(std::make_unique<Parts>()) {}
// Defined here because unique_ptr can delete Parts only where the struct is complete.
RaycastCar::~RaycastCar() = default;

bool RaycastCar::Build(phys::World& world, phys::BodyId chassis, const std::vector<RaycastWheelSetup>& wheels,
                       const RaycastSuspension& suspension) {
  // Runs before the body is checked, so a failed Build leaves no vehicle instead of the earlier
  // one.
  Clear();
  btRigidBody* body = BodyIn(world, chassis);
  if (!body) {
    Log::Error(kTag, "a car needs a dynamic rigid body under it; the car stays without wheels");
    return false;
  }
  Parts& p = *parts_;
  p.world = &world;
  p.chassis = chassis;
  p.body = body;
  p.tuning.m_suspensionStiffness = suspension.stiffness;
  p.tuning.m_suspensionCompression = suspension.compressionDamping;
  p.tuning.m_suspensionDamping = suspension.relaxationDamping;
  p.tuning.m_frictionSlip = suspension.frictionSlip;
  p.tuning.m_maxSuspensionForce = suspension.maxForce;
  p.raycaster = std::make_unique<WheelRaycaster>(*world.Internals().world);
  p.raycaster->skip.push_back(body);
  // The vehicle is not added to the world as an action, so the car's forces come only from calls
  // to Update.
  p.vehicle = std::make_unique<btRaycastVehicle>(p.tuning, body, p.raycaster.get());
  // Axis indices for right, up and forward: x, y and z of the body frame.
  p.vehicle->setCoordinateSystem(0, 1, 2);
  for (const RaycastWheelSetup& w : wheels) {
    // addWheel copies the tuning into the wheel, so one tuning can be changed between wheels.
    // Bullet wants the travel in centimetres: 0.2 m becomes 20.
    p.tuning.m_maxSuspensionTravelCm = w.maxTravel * 100;
    // The suspension points down and the axle along -x. Bullet takes up cross axle as the wheel's
    // forward, and (0,1,0) x (-1,0,0) = (0,0,1) is the chassis's forward; an axle along +x would
    // turn the drive around.
    btWheelInfo& info = p.vehicle->addWheel(phys::ToBt(w.connection), btVector3(0, -1, 0),
                                            btVector3(-1, 0, 0), w.restLength, w.radius, p.tuning, w.front);
    info.m_rollInfluence = suspension.rollInfluence;
  }
  // Rest is judged tighter than for a loose box: a car creeping on its springs is not parked.
  body->setSleepingThresholds(kRestSpeed, kRestSpin);
  body->activate(true);
  return true;
}

void RaycastCar::Clear() {
  Parts& p = *parts_;
  p.vehicle.reset();
  p.raycaster.reset();
  p.body = nullptr;
  p.world = nullptr;
  p.chassis = {};
}

bool RaycastCar::IsBuilt() const { return parts_->vehicle != nullptr; }

// Also false once the body under the handle is no longer dynamic or is another object, which tells
// the caller to Build again.
bool RaycastCar::IsOn(phys::BodyId chassis) const {
  const Parts& p = *parts_;
  return p.vehicle && p.chassis == chassis && p.world->IsValid(chassis) &&
         BodyIn(*p.world, chassis) == p.body;
}

void RaycastCar::SetIgnored(const std::vector<phys::BodyId>& bodies) {
  Parts& p = *parts_;
  if (!p.raycaster) return;
  // Starts the list over with the chassis, so earlier parts are forgotten. Build makes a new
  // caster that knows only the chassis, so this has to be called again after it.
  p.raycaster->skip.assign(1, p.body);
  for (phys::BodyId id : bodies)
    if (const phys::BodySlot* slot = p.world->Internals().Find(id, "a car's part"); slot && slot->body)
      p.raycaster->skip.push_back(slot->body.get());
}

int RaycastCar::WheelCount() const { return parts_->vehicle ? parts_->vehicle->getNumWheels() : 0; }

// The values stay on the wheel until set again. The brake is scaled by the world's fixed step, not
// by the dt of Update: with a step of 0.02 s, 3000 N becomes an impulse of 60 N s.
void RaycastCar::SetWheelInput(int wheel, float engineForce, float brakeForce, float steer) {
  btRaycastVehicle* v = parts_->vehicle.get();
  if (!v || wheel < 0 || wheel >= v->getNumWheels()) return;
  v->applyEngineForce(engineForce, wheel);
  // Bullet takes the brake as the most impulse the tyre may use per step to stop rolling.
  v->setBrake(brakeForce * parts_->world->FixedStep(), wheel);
  v->setSteeringValue(steer, wheel);
}

void RaycastCar::SetWheelGrip(int wheel, float frictionSlip) {
  btRaycastVehicle* v = parts_->vehicle.get();
  if (v && wheel >= 0 && wheel < v->getNumWheels()) v->getWheelInfo(wheel).m_frictionSlip = frictionSlip;
}

void RaycastCar::Update(float dt) {
  if (parts_->LiveBody()) parts_->vehicle->updateVehicle(dt);
}

RaycastWheelState RaycastCar::WheelContact(int wheel) const {
  RaycastWheelState state;
  btRaycastVehicle* v = parts_->vehicle.get();
  if (!v || wheel < 0 || wheel >= v->getNumWheels()) return state;
  const btWheelInfo& info = v->getWheelInfo(wheel);
  state.onGround = info.m_raycastInfo.m_isInContact;
  float travel = info.m_maxSuspensionTravelCm / 100;
  // With a rest length of 0.3 and a travel of 0.2 the scale runs from a 0.5 m spring (0) to a 0.1
  // m spring (1), and the rest length itself reads 0.5. Without travel, or off the ground, it
  // stays 0, which also avoids dividing by zero.
  if (state.onGround && travel > 0)
    state.compression = std::clamp(
        (info.m_suspensionRestLength1 + travel - info.m_raycastInfo.m_suspensionLength) / (2 * travel), 0.0f,
        1.0f);
  state.grip = info.m_skidInfo;
  return state;
}

RaycastWheelState RaycastCar::Wheel(int wheel) const {
  RaycastWheelState state = WheelContact(wheel);
  btRaycastVehicle* v = parts_->vehicle.get();
  // LiveBody also proves that v is not null. Without it the contact data is still returned, but no
  // pose, since placing a wheel reads the chassis transform.
  if (!parts_->LiveBody() || wheel < 0 || wheel >= v->getNumWheels()) return state;
  btWheelInfo& info = v->getWheelInfo(wheel);
  // Placing the wheel clears its contact until the next cast; what the cast found still holds.
  v->updateWheelTransform(wheel, true);
  info.m_raycastInfo.m_isInContact = state.onGround;
  const btTransform& t = info.m_worldTransform;
  state.position = phys::FromBt(t.getOrigin());
  state.rotation = phys::FromBt(t.getRotation());
  return state;
}

bool RaycastCar::IsAwake() const {
  btRigidBody* body = parts_->LiveBody();
  return body && body->isActive();
}

void RaycastCar::Wake() {
  if (btRigidBody* body = parts_->LiveBody()) body->activate(true);
}

void RaycastCar::PushChassis(Vec3 force, Vec3 worldPoint) {
  btRigidBody* body = parts_->LiveBody();
  // Applying a force does not wake a Bullet body, so a sleeping chassis is left alone. Values that
  // are not finite are dropped, as one NaN would spread into the body's motion.
  if (body && body->isActive() && phys::IsFinite(force) && phys::IsFinite(worldPoint))
    body->applyForce(phys::ToBt(force), phys::ToBt(worldPoint) - body->getCenterOfMassPosition());
}

// Bullet works the speed out during Update, so this is the value of the last step.
float RaycastCar::ForwardSpeedKmh() const {
  return parts_->vehicle ? parts_->vehicle->getCurrentSpeedKmHour() : 0;
}
