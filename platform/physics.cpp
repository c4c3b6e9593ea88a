// Collider, Rigidbody and CharacterController components, and the queries of physics.h.
#include "platform/physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string>

#include "platform/base/log.h"
#include "platform/game_object.h"
#include "platform/physics_system.h"
#include "platform/state_field.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {
constexpr const char* kTag = "Physics";

// Folds the float's bit pattern into a running hash. The result depends on order, so swapping two
// unequal fields normally changes it, and 0 and -0 count as different.
uint64_t Mix(uint64_t h, float v) { return (h ^ std::bit_cast<uint32_t>(v)) * 0x100000001b3ull; }
uint64_t Mix(uint64_t h, Vec3 v) { return Mix(Mix(Mix(h, v.x), v.y), v.z); }
constexpr uint64_t kSeed = 0xcbf29ce484222325ull;

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// ---- Collider ------------------------------------------------------------------------------

Rigidbody* Collider::AttachedRigidbody() const {
  // Finds the nearest active and enabled Rigidbody, starting at the collider's own object. A
  // disabled one is passed over and the search goes on to the parents.
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled())
      return rb;
  return nullptr;
}

// Bodies belong to the physics system; the component only announces itself here and withdraws in
// OnDisable. Without a system both do nothing.
void Collider::OnEnable() {
  if (PhysicsSystem* s = PhysicsOfRuntime()) s->Register(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* s = PhysicsOfRuntime()) s->Unregister(*this);
}

void Collider::Describe(ClassInfo<Collider>& c) {
  c.Inherit<Behaviour>().Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void BoxCollider::Describe(ClassInfo<BoxCollider>& c) {
  c.Inherit<Collider>().Field("size", &BoxCollider::size);
}

bool BoxCollider::BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const {
  // The shape takes half extents, so size x 2 under scale x -3 becomes 3. The center keeps the
  // sign of the scale: x 1 becomes -3, which mirrors the offset along with the object.
  out = phys::ShapeDesc::Box(Scale(Abs(size), Abs(scale)) * 0.5f, Scale(center, scale));
  // The problem text is the verdict: an empty string means the shape is usable. The other
  // BuildShape methods follow the same rule.
  error = phys::World::ShapeProblem(out);
  return error.empty();
}

// Covers the fields that define the shape, so an edit can be noticed by comparing numbers. Scale
// is not part of it, nor is isTrigger.
uint64_t BoxCollider::ShapeSignature() const { return Mix(Mix(kSeed, size), center); }

void SphereCollider::Describe(ClassInfo<SphereCollider>& c) {
  c.Inherit<Collider>().Field("radius", &SphereCollider::radius);
}

bool SphereCollider::BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const {
  Vec3 s = Abs(scale);
  // The largest axis sets the radius, so the sphere stays round: radius 0.5 with scale (1,3,2)
  // becomes 1.5.
  out = phys::ShapeDesc::Sphere(radius * std::max({s.x, s.y, s.z}), Scale(center, scale));
  error = phys::World::ShapeProblem(out);
  return error.empty();
}

uint64_t SphereCollider::ShapeSignature() const { return Mix(Mix(kSeed, radius), center); }

void CapsuleCollider::Describe(ClassInfo<CapsuleCollider>& c) {
  c.Inherit<Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

bool CapsuleCollider::BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const {
  Vec3 s = Abs(scale);
  // Radius follows the wider of x and z, and height follows y. Radius 0.5 and height 2 under scale
  // (2,3,1) give radius 1 and height 6.
  out = phys::ShapeDesc::Capsule(radius * std::max(s.x, s.z), height * s.y, Scale(center, scale));
  error = phys::World::ShapeProblem(out);
  return error.empty();
}

uint64_t CapsuleCollider::ShapeSignature() const { return Mix(Mix(Mix(kSeed, radius), height), center); }

void MeshCollider::Describe(ClassInfo<MeshCollider>& c) {
  c.Inherit<Collider>().Field("mesh", &MeshCollider::mesh);
}

bool MeshCollider::BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const {
  const MeshData* data = LoadMesh(mesh);
  if (!data) {
    // Tells a field left empty apart from a name that did not load, since the two need different
    // repairs in the scene data.
    error = mesh.Empty() ? "no mesh set" : "mesh \"" + mesh.name + "\" is not loaded";
    return false;
  }
  std::vector<Vec3> vertices;
  vertices.reserve(data->positions.size());
  // Scale is baked into a copy of the vertices, because the loaded mesh data is shared and must
  // stay unscaled.
  for (Vec3 p : data->positions) vertices.push_back(Scale(p, scale));
  out = phys::ShapeDesc::Mesh(std::move(vertices), data->indices);
  // The mesh description is made without an offset, so the center is set separately, and before
  // the shape is checked.
  out.center = Scale(center, scale);
  error = phys::World::ShapeProblem(out);
  return error.empty();
}

// The mesh counts by name, not by its vertices, which keeps the signature cheap to recompute.
uint64_t MeshCollider::ShapeSignature() const { return Mix(std::hash<std::string>{}(mesh.name), center); }

// ---- Rigidbody -----------------------------------------------------------------------------

Collider* Rigidbody::Primary() const {
  // A solid collider makes a better body than a trigger when the object has both.
  // Asked several times a step by a driven car: walk the components without gathering them.
  Collider* trigger = nullptr;
  // Returns the first usable solid collider at once and otherwise the first trigger. Colliders
  // being destroyed, inactive ones and character controllers are passed over; null means that the
  // Rigidbody has nothing to drive.
  for (const auto& component : GetGameObject().Components()) {
    auto* c = GameObject::CastComponent<Collider>(component.get());
    if (!c || c->IsDestroyPending()) continue;
    if (!c->IsActiveAndEnabled() || GameObject::CastComponent<CharacterController>(c)) continue;
    if (!c->isTrigger) return c;
    if (!trigger) trigger = c;
  }
  return trigger;
}

namespace {
// The body of a Rigidbody's collider, and the system it lives in; a null handle when it has none.
// Fields set just before (isKinematic = false, then a velocity) take effect first.
phys::BodyId DrivenBody(PhysicsSystem*& system, const Rigidbody& rb) {
  system = PhysicsOfRuntime();
  Collider* primary = rb.Primary();
  if (!system || !primary) return {};
  phys::BodyId body = system->BodyOf(*primary);
  // The const_cast lets const getters such as Velocity push pending field changes too, so that a
  // read matches the fields as they are now.
  system->ApplyRigidbodyIfChanged(const_cast<Rigidbody&>(rb), *primary);
  return body;
}
}  // namespace

Vec3 Rigidbody::Velocity() const {
  PhysicsSystem* s;
  phys::BodyId body = DrivenBody(s, *this);
  // Without a body, the getter returns the value kept for later, so a velocity set early can be
  // read back.
  return body.IsNull() ? startVelocity_ : s->World().Velocity(body);
}

void Rigidbody::SetVelocity(Vec3 v) {
  PhysicsSystem* s;
  // Goes to the live body if there is one, otherwise into startVelocity_, where Velocity finds it.
  // AngularVelocity and its setter work as the same kind of pair.
  if (phys::BodyId body = DrivenBody(s, *this); !body.IsNull())
    s->World().SetVelocity(body, v);
  else
    startVelocity_ = v;
}

Vec3 Rigidbody::AngularVelocity() const {
  PhysicsSystem* s;
  phys::BodyId body = DrivenBody(s, *this);
  return body.IsNull() ? startAngularVelocity_ : s->World().AngularVelocity(body);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  PhysicsSystem* s;
  if (phys::BodyId body = DrivenBody(s, *this); !body.IsNull())
    s->World().SetAngularVelocity(body, w);
  else
    startAngularVelocity_ = w;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  PhysicsSystem* s;
  // Unlike a velocity, a force is not kept: with no body the call has no effect.
  // AddForceAtPosition behaves the same.
  if (phys::BodyId body = DrivenBody(s, *this); !body.IsNull()) s->World().AddForce(body, force, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  PhysicsSystem* s;
  if (phys::BodyId body = DrivenBody(s, *this); !body.IsNull())
    s->World().AddForceAtPosition(body, force, worldPoint, mode);
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  // Pushes the change to the system at once, whereas writing the field directly waits until
  // something compares it.
  if (PhysicsSystem* s = PhysicsOfRuntime()) s->ApplyRigidbody(*this);
}

void Rigidbody::OnEnable() {
  // Gaining or losing a Rigidbody changes what kind of body the object's colliders need, so they
  // are rebuilt on both enable and disable.
  if (PhysicsSystem* s = PhysicsOfRuntime()) s->RebuildBodiesOf(GetGameObject());
}

void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = PhysicsOfRuntime()) s->RebuildBodiesOf(GetGameObject());
}

void Rigidbody::Describe(ClassInfo<Rigidbody>& c) {
  c.Inherit<Behaviour>()
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("freezeRotation", &Rigidbody::freezeRotation);
  // Velocities live in the physics world rather than in a member, so they are exposed through the
  // getter and setter pair.
  PropertyField(c, "velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity);
  PropertyField(c, "angularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity);
}

// ---- CharacterController -------------------------------------------------------------------

phys::CharacterSettings CharacterController::Settings(Vec3 scale) const {
  Vec3 s = Abs(scale);
  phys::CharacterSettings out;
  out.height = height * s.y;
  out.radius = radius * std::max(s.x, s.z);
  out.stepOffset = stepOffset * s.y;
  out.slopeLimitDegrees = slopeLimit;
  return out;
}

// The character body is made by the system from Settings(); the shape is only checked here.
bool CharacterController::BuildShape(Vec3 scale, phys::ShapeDesc& out, std::string& error) const {
  phys::CharacterSettings s = Settings(scale);
  out = phys::ShapeDesc::Capsule(s.radius, s.height, Scale(center, scale));
  error = phys::World::ShapeProblem(out);
  // Written as a negated range so that NaN, which fails every comparison, is refused too. The
  // upper bound is the larger of height and diameter: with height 1 and radius 1, a step of up to
  // 2 passes.
  if (error.empty() && !(s.stepOffset >= 0 && s.stepOffset <= std::max(s.height, 2 * s.radius)))
    error = "the step offset must be between 0 and the height";
  // Checked only if nothing failed before, so the first problem found is the one reported.
  if (error.empty() && !(slopeLimit >= 0 && slopeLimit <= 90))
    error = "the slope limit must be 0 to 90 degrees";
  return error.empty();
}

uint64_t CharacterController::ShapeSignature() const {
  // Includes stepOffset and slopeLimit, which are not part of the capsule but do go into the
  // character's settings.
  return Mix(Mix(Mix(Mix(Mix(kSeed, height), radius), stepOffset), slopeLimit), center);
}

// Moves the character at once rather than at the next physics step: the world resolves the motion,
// and the object's transform is then set from the body's pose. Returns what was touched, or
// kCollidedNone if there is no body to move.
uint8_t CharacterController::Move(Vec3 motion) {
  PhysicsSystem* s = PhysicsOfRuntime();
  if (!s || !IsActiveAndEnabled()) {
    Log::Warning(kTag, DebugName() + ": Move called while it is not active and enabled");
    return kCollidedNone;
  }
  phys::BodyId body = s->BodyOf(*this);
  if (body.IsNull()) return kCollidedNone;
  s->PlaceIfMoved(*this);  // a teleport by the game comes first
  Transform& t = GetTransform();
  // The body sits at the collider's center, so this rotated and scaled offset separates it from
  // the object's origin. Center (0,1,0) at scale 2 without rotation gives (0,2,0), and a body at y
  // 5 puts the object at y 3.
  Vec3 offset = t.Rotation() * Scale(center, t.LossyScale());
  Vec3 before = s->World().GetPose(body).position;
  uint8_t touched = s->World().MoveCharacter(body, motion);
  Vec3 after = s->World().GetPose(body).position;
  float dt = Time::DeltaTime();
  // Measured from the distance really covered, not from `motion`, so walking into a wall lowers
  // it: 0.1 covered in 0.02 seconds is 5. A zero frame time gives zero instead of a division by
  // zero.
  velocity_ = dt > 0 ? (after - before) / dt : Vec3{};
  t.SetPosition(after - offset);
  // Must follow SetPosition, so that the system does not mistake this write for a teleport by the
  // game at the next PlaceIfMoved.
  s->NoteMovedByPhysics(*this);
  return touched;
}

bool CharacterController::IsGrounded() const {
  PhysicsSystem* s = PhysicsOfRuntime();
  if (!s) return false;
  // The stored body id can outlive its body, so it is checked with the world before use; without a
  // valid body the character counts as not grounded.
  return !body_.IsNull() && s->World().IsValid(body_) && s->World().IsGrounded(body_);
}

phys::MoversNear CharacterController::MoversAround() const {
  PhysicsSystem* s = PhysicsOfRuntime();
  if (!s || body_.IsNull() || !s->World().IsValid(body_)) return {};
  return s->World().MoversAround(body_);
}

void CharacterController::Describe(ClassInfo<CharacterController>& c) {
  c.Inherit<Collider>()
      .Field("height", &CharacterController::height)
      .Field("radius", &CharacterController::radius)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("slopeLimit", &CharacterController::slopeLimit);
  StateField(c, "isGrounded", &CharacterController::IsGrounded);
}

REGISTER_CLASS(Collider);
REGISTER_CLASS(BoxCollider);
REGISTER_CLASS(SphereCollider);
REGISTER_CLASS(CapsuleCollider);
REGISTER_CLASS(MeshCollider);
REGISTER_CLASS(Rigidbody);
REGISTER_CLASS(CharacterController);

// ---- Queries -------------------------------------------------------------------------------

namespace Physics {
namespace {
// An explicit choice by the caller wins; any other value falls back to the system-wide
// queriesHitTriggers setting.
phys::TriggerHits TriggerHitsFor(TriggerQuery q, const PhysicsSystem& s) {
  if (q == TriggerQuery::Ignore) return phys::TriggerHits::Ignore;
  if (q == TriggerQuery::Include) return phys::TriggerHits::Include;
  return s.queriesHitTriggers ? phys::TriggerHits::Include : phys::TriggerHits::Ignore;
}

// Makes bodies still waiting to be created first, so a query can find a collider enabled just
// before it. Returns null when there is no physics system, and callers then report no hit.
PhysicsSystem* ReadySystem() {
  PhysicsSystem* s = PhysicsOfRuntime();
  if (s) s->MakePendingBodies();
  return s;
}

bool Fill(PhysicsSystem& s, const std::optional<phys::RayHit>& found, RaycastHit* hit) {
  if (!found) return false;
  // A body that belongs to no collider counts as no hit, and `hit` is then left unchanged.
  Collider* c = s.ColliderOf(found->body);
  if (!c) return false;
  // `hit` is null for the overloads that only ask whether something was struck.
  if (hit) *hit = {found->point, found->normal, found->distance, Ref<Collider>(c)};
  return true;
}
}  // namespace

Vec3 Gravity() {
  PhysicsSystem* s = PhysicsOfRuntime();
  // Without a system, callers still get a usable default pointing down.
  return s ? s->World().Gravity() : Vec3{0, -9.81f, 0};
}

void SetGravity(Vec3 gravity) {
  if (PhysicsSystem* s = PhysicsOfRuntime()) s->World().SetGravity(gravity);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsSystem* s = PhysicsOfRuntime()) s->World().SetLayersCollide(layerA, layerB, !ignore);
}

bool QueriesHitTriggers() {
  PhysicsSystem* s = PhysicsOfRuntime();
  // True without a system as well.
  return !s || s->queriesHitTriggers;
}

void SetQueriesHitTriggers(bool hit) {
  if (PhysicsSystem* s = PhysicsOfRuntime()) s->queriesHitTriggers = hit;
}

uint64_t SceneryVersion() {
  PhysicsSystem* s = ReadySystem();
  // Pending bodies are made first, so that scenery about to appear is already counted in the
  // version.
  return s ? s->World().SceneryVersion() : 0;
}

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
             TriggerQuery triggers) {
  PhysicsSystem* s = ReadySystem();
  // The system check comes first, as both the ray cast and the trigger choice dereference it.
  return s &&
         Fill(*s, s->World().RayCast(origin, direction, maxDistance, layerMask, TriggerHitsFor(triggers, *s)),
              &hit);
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
  PhysicsSystem* s = ReadySystem();
  return s &&
         Fill(*s, s->World().RayCast(origin, direction, maxDistance, layerMask, TriggerHitsFor(triggers, *s)),
              nullptr);
}

bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask, TriggerQuery triggers) {
  PhysicsSystem* s = ReadySystem();
  return s && Fill(*s, s->World().LineCast(start, end, layerMask, TriggerHitsFor(triggers, *s)), &hit);
}

bool Linecast(Vec3 start, Vec3 end, uint32_t layerMask, TriggerQuery triggers) {
  PhysicsSystem* s = ReadySystem();
  return s && Fill(*s, s->World().LineCast(start, end, layerMask, TriggerHitsFor(triggers, *s)), nullptr);
}

std::vector<Ref<Collider>> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask,
                                         TriggerQuery triggers) {
  std::vector<Ref<Collider>> out;
  PhysicsSystem* s = ReadySystem();
  if (!s) return out;
  std::vector<phys::BodyId> bodies;
  s->World().OverlapSphere(centre, radius, bodies, layerMask, TriggerHitsFor(triggers, *s));
  // Keeps the world's order and skips bodies that have no collider, so the result can be shorter
  // than the list of bodies.
  for (phys::BodyId b : bodies)
    if (Collider* c = s->ColliderOf(b)) out.emplace_back(c);
  return out;
}
}  // namespace Physics
