// The world's set-up, its layers, the life of bodies, and the step.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/bullet/world_impl.h"

namespace phys {

namespace {
constexpr std::string_view kTag = "Physics";

bool IsDynamicFlags(int flags) {
  return (flags & (btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) == 0;
}
bool IsTriggerFlags(int flags) { return (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0; }
}  // namespace

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

float DampingForDrag(float dragPerSecond, float step) {
  // Bullet scales velocity by (1 - damping)^dt each step; we want 1 / (1 + drag * dt) per step.
  if (dragPerSecond <= 0) return 0;
  double perStep = 1.0 / (1.0 + double(dragPerSecond) * step);
  return float(Clamp(float(1.0 - std::pow(perStep, 1.0 / step)), 0.0f, 1.0f));
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
      (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
    return false;
  int fa = static_cast<btCollisionObject*>(a->m_clientObject)->getCollisionFlags();
  int fb = static_cast<btCollisionObject*>(b->m_clientObject)->getCollisionFlags();
  // Two bodies that only the caller moves never push each other; they matter only to a trigger,
  // and then only if one of them can move at all.
  if (IsDynamicFlags(fa) || IsDynamicFlags(fb)) return true;
  bool bothStatic = (fa & fb & btCollisionObject::CF_STATIC_OBJECT) != 0;
  return !bothStatic && (IsTriggerFlags(fa) || IsTriggerFlags(fb));
}

World::Impl::Impl(const WorldSettings& s) : settings(s) {
  if (!(std::isfinite(settings.fixedStep) && settings.fixedStep > 0)) {
    Log::Error(kTag, "the fixed step must be above 0 seconds; using 0.02");
    settings.fixedStep = 0.02f;
  }
  if (!IsFinite(settings.gravity)) {
    Log::Error(kTag, "gravity must be finite; using (0, -9.81, 0)");
    settings.gravity = {0, -9.81f, 0};
  }
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    config.get());
  world->setGravity(ToBt(settings.gravity));
  world->getPairCache()->setOverlapFilterCallback(&pairFilter);
  // Resting and static bodies keep their bounds; anything we move ourselves is updated by hand.
  world->setForceUpdateAllAabbs(false);
  layerMasks.fill(kAllLayers);
}

World::Impl::~Impl() {
  for (BodySlot& slot : slots)
    if (slot.live && slot.enabled) world->removeRigidBody(slot.body.get());
}

BodySlot* World::Impl::Find(BodyId id, std::string_view what) {
  if (id.index < slots.size() && slots[id.index].live && slots[id.index].generation == id.generation)
    return &slots[id.index];
  Log::Warning(kTag, std::string(what) + " asked of a destroyed or unknown body");
  return nullptr;
}

const BodySlot* World::Impl::Find(BodyId id, std::string_view what) const {
  return const_cast<Impl*>(this)->Find(id, what);
}

BodyId World::Impl::NewSlot() {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = uint32_t(slots.size());
    slots.emplace_back();
  }
  BodySlot& slot = slots[index];
  uint32_t generation = slot.generation;
  slot = BodySlot{};
  slot.generation = generation;
  slot.live = true;
  ++liveCount;
  return {index, generation};
}

void World::Impl::AddToWorld(BodySlot& slot) {
  world->addRigidBody(slot.body.get(), int(1u << slot.layer), int(layerMasks[slot.layer]));
  dynamicBodiesStale = true;
}

void World::Impl::RemoveFromWorld(BodySlot& slot) {
  world->removeRigidBody(slot.body.get());
  dynamicBodiesStale = true;
}

const std::vector<const btRigidBody*>& World::Impl::DynamicBodies() {
  if (dynamicBodiesStale) {
    dynamicBodiesStale = false;
    dynamicBodies.clear();
    // Bullet's own list of the bodies in the world that are not static, so a city of static
    // colliders costs nothing here; the body's flags tell the kinds apart (characters are
    // kinematic to Bullet).
    const auto& movable = world->getNonStaticRigidBodies();
    for (int i = 0; i < movable.size(); ++i)
      if (!movable[i]->isStaticOrKinematicObject()) dynamicBodies.push_back(movable[i]);
  }
  return dynamicBodies;
}

void World::Impl::ApplyDamping(BodySlot& slot) {
  slot.body->setDamping(DampingForDrag(slot.drag, settings.fixedStep),
                        DampingForDrag(slot.angularDrag, settings.fixedStep));
}

void World::Impl::ApplyBodyState(BodySlot& slot) {
  btRigidBody& body = *slot.body;
  bool dynamic = slot.type == BodyType::Dynamic;
  btVector3 inertia(0, 0, 0);
  if (dynamic) slot.shape->shape->calculateLocalInertia(slot.mass, inertia);
  body.setMassProps(dynamic ? slot.mass : 0, inertia);
  body.updateInertiaTensor();

  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (slot.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (slot.type == BodyType::Kinematic || slot.type == BodyType::Character)
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (slot.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);

  // Bodies moved by the caller sleep like dynamic ones once they have stood still for Bullet's
  // deactivation time, and every move wakes them (MoveKinematic, SetPose): a pair of sleeping or
  // static bodies is not tested again, and its last contacts stand, so an idle trigger still
  // reports what rests inside it. Static triggers are never woken by a move of their own and
  // characters move every step, so both stay awake.
  if (slot.type == BodyType::Character || (slot.trigger && slot.type == BodyType::Static))
    body.forceActivationState(DISABLE_DEACTIVATION);
  else if (slot.type == BodyType::Static)
    body.forceActivationState(ISLAND_SLEEPING);
  else {
    // Awake from now on: a body that stood still as kinematic for long would otherwise fall asleep
    // on its first step as a dynamic one, hanging where it was let go.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }

  if (dynamic && slot.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(settings.gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.setAngularFactor(slot.freezeRotation ? 0 : 1);
  ApplyDamping(slot);
}

void World::Impl::InstallShape(BodySlot& slot, const ShapeDesc& desc) {
  std::shared_ptr<const OwnedShape> shape = shapes.Get(desc);
  if (slot.body) slot.body->setCollisionShape(shape->shape.get());
  slot.shape = std::move(shape);
}

World::World(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
World::~World() = default;

Vec3 World::Gravity() const { return impl_->settings.gravity; }

void World::SetGravity(Vec3 gravity) {
  if (!IsFinite(gravity)) {
    Log::Warning(kTag, "gravity must be finite; left unchanged");
    return;
  }
  impl_->settings.gravity = gravity;
  impl_->world->setGravity(ToBt(gravity));
  // Bullet only updates awake bodies; sleeping ones would wake up under the old gravity.
  for (BodySlot& slot : impl_->slots)
    if (slot.live && slot.type == BodyType::Dynamic && slot.useGravity) {
      slot.body->setGravity(ToBt(gravity));
      slot.body->activate(true);
    }
}

float World::FixedStep() const { return impl_->settings.fixedStep; }

bool World::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (impl_->layerMasks[a] >> b) & 1u;
}

void World::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warning(
        kTag, "layers are 0 to 31; layer pair " + std::to_string(a) + ", " + std::to_string(b) + " ignored");
    return;
  }
  if (LayersCollide(a, b) == collide) return;
  auto set = [&](int row, int bit) {
    impl_->layerMasks[row] =
        collide ? impl_->layerMasks[row] | (1u << bit) : impl_->layerMasks[row] & ~(1u << bit);
  };
  set(a, b);
  set(b, a);
  // Bullet filters a pair when it first forms, so bodies on these layers rejoin with new filters.
  for (BodySlot& slot : impl_->slots)
    if (slot.live && slot.enabled && (slot.layer == a || slot.layer == b)) {
      impl_->RemoveFromWorld(slot);
      impl_->AddToWorld(slot);
    }
}

BodyId World::CreateBody(const BodyDesc& desc) {
  if (std::string problem = ShapeProblem(desc.shape); !problem.empty()) {
    Log::Error(kTag, "body not created: " + problem);
    return {};
  }
  if (desc.type == BodyType::Character) {
    Log::Error(kTag, "body not created: characters are made by CreateCharacter");
    return {};
  }
  if (!IsFinite(desc.pose.position) || !std::isfinite(desc.pose.rotation.x + desc.pose.rotation.y +
                                                      desc.pose.rotation.z + desc.pose.rotation.w)) {
    Log::Error(kTag, "body not created: its pose is not finite");
    return {};
  }
  BodyId id = impl_->NewSlot();
  BodySlot& slot = impl_->slots[id.index];
  slot.type = desc.type;
  slot.isMesh = desc.shape.kind == ShapeKind::Mesh;
  if (slot.isMesh && slot.type == BodyType::Dynamic) {
    Log::Warning(kTag, "a mesh body cannot be dynamic; made kinematic");
    slot.type = BodyType::Kinematic;
  }
  slot.trigger = desc.trigger;
  slot.enabled = desc.enabled;
  slot.useGravity = desc.useGravity;
  slot.freezeRotation = desc.freezeRotation;
  slot.user = desc.user;
  slot.layer = desc.layer;
  if (!ValidLayer(desc.layer)) {
    Log::Warning(kTag, "layer " + std::to_string(desc.layer) + " is not 0 to 31; using 0");
    slot.layer = 0;
  }
  slot.mass = desc.mass;
  if (!(std::isfinite(desc.mass) && desc.mass > 0)) {
    Log::Warning(kTag, "a body's mass must be above 0 kg; using 1");
    slot.mass = 1;
  }
  slot.drag = std::isfinite(desc.drag) ? std::max(0.0f, desc.drag) : 0.0f;
  slot.angularDrag = std::isfinite(desc.angularDrag) ? std::max(0.0f, desc.angularDrag) : 0.0f;

  impl_->InstallShape(slot, desc.shape);
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, slot.shape->shape.get());
  slot.body = std::make_unique<btRigidBody>(info);
  impl_->Label(*slot.body, id);
  slot.body->setCenterOfMassTransform(ToBt(desc.pose));
  impl_->ApplyBodyState(slot);
  if (slot.type == BodyType::Dynamic) {
    if (IsFinite(desc.velocity)) slot.body->setLinearVelocity(ToBt(desc.velocity));
    if (IsFinite(desc.angularVelocity)) slot.body->setAngularVelocity(ToBt(desc.angularVelocity));
  }
  if (slot.enabled) impl_->AddToWorld(slot);
  impl_->NoteSceneryChange(slot);
  return id;
}

void World::DestroyBody(BodyId id) {
  BodySlot* slot = impl_->Find(id, "DestroyBody");
  if (!slot) return;
  impl_->NoteSceneryChange(*slot);
  // Bullet keeps the partners' raw pointers: they must go before the body does.
  for (BodyId partner : std::vector<BodyId>(slot->ignored)) SetIgnoreCollision(id, partner, false);
  if (slot->enabled) impl_->RemoveFromWorld(*slot);
  slot->body.reset();
  slot->shape = {};
  slot->character.reset();
  slot->live = false;
  if (++slot->generation == 0) slot->generation = 1;
  impl_->freeSlots.push_back(id.index);
  --impl_->liveCount;
}

bool World::IsValid(BodyId id) const {
  return id.index < impl_->slots.size() && impl_->slots[id.index].live &&
         impl_->slots[id.index].generation == id.generation;
}

size_t World::BodyCount() const { return impl_->liveCount; }

void World::Step() {
  Impl& w = *impl_;
  // Of the dynamic bodies, only those awake as the step begins have their slots read (a body
  // asleep is at rest: Bullet zeroes a sleeping body's velocity).
  const std::vector<const btRigidBody*>& dynamic = w.DynamicBodies();
  const uint64_t step = w.stepCount + 1;  // the step about to run, as GatherReports counts it
  for (const btRigidBody* b : dynamic)
    if (b->isActive()) {
      BodySlot& slot = w.slots[uint32_t(b->getUserIndex())];
      slot.velocityBeforeStep = FromBt(b->getLinearVelocity());
      slot.velocityStep = step;
    }
  // No sub-steps: exactly one simulation step of the fixed length per call.
  w.world->stepSimulation(w.settings.fixedStep, 0, w.settings.fixedStep);
  w.GatherReports();
  w.moved.clear();
  for (const btRigidBody* b : dynamic)
    if (b->isActive()) w.moved.push_back(Impl::IdOf(b));
}

std::span<const BodyId> World::MovedBodies() const { return impl_->moved; }

}  // namespace phys
