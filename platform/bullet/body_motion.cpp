// Motion of bodies: the kinematic switch, mass, velocities, gravity, drag and forces.
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/bullet/world_impl.h"

namespace phys {

namespace {
// Reads and changes how a single body moves. Each call finds the body's slot by id; without one,
// setters do nothing and getters answer zero or false. The slot holds the settings (type, mass,
// drags, gravity and rotation flags), while velocities and forces live in the Bullet body, so a
// setter stores its value in the slot and then carries it over. Velocities and forces are accepted
// for dynamic bodies alone, and such changes wake the body.
constexpr std::string_view kTag = "Physics";

bool IsMoving(const BodySlot& slot) {
  return slot.type == BodyType::Dynamic || slot.type == BodyType::Kinematic;
}
}  // namespace

void World::SetKinematic(BodyId id, bool kinematic) {
  BodySlot* slot = impl_->Find(id, "SetKinematic");
  if (!slot) return;
  // A mesh body may be asked to be kinematic but never to turn dynamic, the same rule SetShape
  // keeps from the other side.
  if (!IsMoving(*slot) || (slot->isMesh && !kinematic)) {
    Log::Warning(kTag, "only dynamic and kinematic bodies without a mesh shape switch kinematic");
    return;
  }
  BodyType type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  // A repeated call ends here, so it doesn't wipe the body's velocities and pending forces.
  if (slot->type == type) return;
  // Bullet keeps its lists of moving bodies per addition, so the body leaves and rejoins.
  if (slot->enabled) impl_->RemoveFromWorld(*slot);
  slot->type = type;
  impl_->ApplyBodyState(*slot);
  // The body starts its new kind at rest: neither its earlier speed nor forces still waiting for a
  // step carry over.
  slot->body->setLinearVelocity(btVector3(0, 0, 0));
  slot->body->setAngularVelocity(btVector3(0, 0, 0));
  slot->body->clearForces();
  // Bullet derives a kinematic body's velocity from the gap between these two transforms; making
  // them equal keeps an old gap from becoming speed.
  slot->body->setInterpolationWorldTransform(slot->body->getWorldTransform());
  if (slot->enabled) impl_->AddToWorld(*slot);
}

bool World::IsKinematic(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "IsKinematic");
  return slot && slot->type == BodyType::Kinematic;
}

float World::Mass(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "Mass");
  return slot ? slot->mass : 0.0f;
}

void World::SetMass(BodyId id, float kilograms) {
  BodySlot* slot = impl_->Find(id, "SetMass");
  if (!slot) return;
  // The finite check is needed besides the comparison, which infinity would pass.
  if (!(std::isfinite(kilograms) && kilograms > 0)) {
    Log::Warning(kTag, "a body's mass must be above 0 kg; left unchanged");
    return;
  }
  // Stored before the type check, so a body that isn't dynamic still remembers its mass and Mass()
  // reports it.
  slot->mass = kilograms;
  if (slot->type != BodyType::Dynamic) return;
  btVector3 inertia(0, 0, 0);
  slot->shape->shape->calculateLocalInertia(kilograms, inertia);
  slot->body->setMassProps(kilograms, inertia);
  // The inertia above is along the body's own axes; this brings the world-space tensor in line
  // with it at the current rotation.
  slot->body->updateInertiaTensor();
  // Bullet stores gravity as a force, so it is scaled to the new mass.
  if (slot->useGravity) slot->body->setGravity(ToBt(impl_->settings.gravity));
}

Vec3 World::Velocity(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "Velocity");
  return slot ? FromBt(slot->body->getLinearVelocity()) : Vec3{};
}

void World::SetVelocity(BodyId id, Vec3 v) {
  BodySlot* slot = impl_->Find(id, "SetVelocity");
  if (!slot || slot->type != BodyType::Dynamic || !IsFinite(v)) return;
  slot->body->setLinearVelocity(ToBt(v));
  // Bullet doesn't move a sleeping body, so without waking it the new velocity would have no
  // effect.
  slot->body->activate(true);
}

Vec3 World::AngularVelocity(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "AngularVelocity");
  return slot ? FromBt(slot->body->getAngularVelocity()) : Vec3{};
}

void World::SetAngularVelocity(BodyId id, Vec3 w) {
  BodySlot* slot = impl_->Find(id, "SetAngularVelocity");
  if (!slot || slot->type != BodyType::Dynamic || !IsFinite(w)) return;
  slot->body->setAngularVelocity(ToBt(w));
  slot->body->activate(true);
}

bool World::UsesGravity(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "UsesGravity");
  return slot && slot->useGravity;
}

void World::SetUseGravity(BodyId id, bool useGravity) {
  BodySlot* slot = impl_->Find(id, "SetUseGravity");
  if (!slot || slot->useGravity == useGravity) return;
  slot->useGravity = useGravity;
  if (slot->type != BodyType::Dynamic) return;
  btRigidBody& body = *slot->body;
  if (useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(impl_->settings.gravity));
  } else {
    // The flag matters beyond this call: Bullet gives a body the world's gravity whenever it is
    // added, unless this is set.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // A body asleep in mid-air would otherwise hang there after gravity returns.
  body.activate(true);
}

bool World::FreezesRotation(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "FreezesRotation");
  return slot && slot->freezeRotation;
}

void World::SetFreezeRotation(BodyId id, bool freeze) {
  BodySlot* slot = impl_->Find(id, "SetFreezeRotation");
  if (!slot || slot->freezeRotation == freeze) return;
  slot->freezeRotation = freeze;
  slot->body->setAngularFactor(freeze ? 0 : 1);
  // A zero angular factor only blocks new turning; spin already present would go on.
  if (freeze) slot->body->setAngularVelocity(btVector3(0, 0, 0));
}

float World::Drag(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "Drag");
  return slot ? slot->drag : 0.0f;
}

void World::SetDrag(BodyId id, float perSecond) {
  BodySlot* slot = impl_->Find(id, "SetDrag");
  if (!slot) return;
  if (!(std::isfinite(perSecond) && perSecond >= 0)) {
    Log::Warning(kTag, "drag must be 0 or more; left unchanged");
    return;
  }
  slot->drag = perSecond;
  // Both drag setters end in this call, since Bullet takes linear and angular damping together.
  impl_->ApplyDamping(*slot);
}

float World::AngularDrag(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "AngularDrag");
  return slot ? slot->angularDrag : 0.0f;
}

void World::SetAngularDrag(BodyId id, float perSecond) {
  BodySlot* slot = impl_->Find(id, "SetAngularDrag");
  if (!slot) return;
  if (!(std::isfinite(perSecond) && perSecond >= 0)) {
    Log::Warning(kTag, "angular drag must be 0 or more; left unchanged");
    return;
  }
  slot->angularDrag = perSecond;
  impl_->ApplyDamping(*slot);
}

namespace {
// Applies `amount` in `mode` to a dynamic body, at `offset` from its centre of mass if given.
void Apply(BodySlot& slot, Vec3 amount, ForceMode mode, const btVector3* offset) {
  btRigidBody& body = *slot.body;
  btVector3 v = ToBt(amount);
  // Bullet's impulses at a point turn even a body whose angular factor is zero.
  if (slot.freezeRotation) offset = nullptr;
  switch (mode) {
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying first cancels it: 5 on a 2 kg body
      // becomes a force of 10 and accelerates it by 5.
      v *= slot.mass;
      [[fallthrough]];
    case ForceMode::Force:
      offset ? body.applyForce(v, *offset) : body.applyCentralForce(v);
      break;
    case ForceMode::VelocityChange:
      // Likewise for impulses: a change of 3 on a 2 kg body is an impulse of 6, and 6 / 2 adds 3
      // to the velocity.
      v *= slot.mass;
      [[fallthrough]];
    case ForceMode::Impulse:
      offset ? body.applyImpulse(v, *offset) : body.applyCentralImpulse(v);
      break;
  }
  body.activate(true);
}
}  // namespace

void World::AddForce(BodyId id, Vec3 force, ForceMode mode) {
  BodySlot* slot = impl_->Find(id, "AddForce");
  // Unlike SetVelocity, a disabled body is refused too.
  if (!slot || slot->type != BodyType::Dynamic || !slot->enabled) return;
  if (!IsFinite(force)) {
    Log::Warning(kTag, "AddForce with a force that is not finite ignored");
    return;
  }
  Apply(*slot, force, mode, nullptr);
}

void World::AddForceAtPosition(BodyId id, Vec3 force, Vec3 worldPoint, ForceMode mode) {
  BodySlot* slot = impl_->Find(id, "AddForceAtPosition");
  if (!slot || slot->type != BodyType::Dynamic || !slot->enabled) return;
  if (!IsFinite(force) || !IsFinite(worldPoint)) {
    Log::Warning(kTag, "AddForceAtPosition with values that are not finite ignored");
    return;
  }
  // Bullet wants the point relative to the centre of mass, in world axes: centre (1,0,0) and point
  // (1,2,0) give (0,2,0), so a force of (3,0,0) there adds a torque of (0,0,-6).
  btVector3 offset = ToBt(worldPoint) - slot->body->getCenterOfMassPosition();
  Apply(*slot, force, mode, &offset);
}

}  // namespace phys
