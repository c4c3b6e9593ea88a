// A body's common properties: kind, caller's value, pose, shape, enabled and trigger flags,
// layer, and the pairs it never touches.
#include <algorithm>
#include <string>

#include "platform/base/log.h"
#include "platform/bullet/world_impl.h"

namespace phys {

namespace {
constexpr std::string_view kTag = "Physics";
}  // namespace

uint64_t World::SceneryVersion() const { return impl_->sceneryVersion; }

BodyType World::Type(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "Type");
  return slot ? slot->type : BodyType::Static;
}

bool World::IsAwake(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "IsAwake");
  return slot && slot->enabled && slot->body->isActive();
}

uint64_t World::UserValue(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "UserValue");
  return slot ? slot->user : 0;
}

Pose World::GetPose(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "GetPose");
  if (!slot) return {};
  const btTransform& t = slot->body->getWorldTransform();
  return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

Vec3 World::GetPosition(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "GetPosition");
  return slot ? FromBt(slot->body->getWorldTransform().getOrigin()) : Vec3{};
}

void World::SetPose(BodyId id, Pose pose) {
  BodySlot* slot = impl_->Find(id, "SetPose");
  if (!slot) return;
  if (!IsFinite(pose.position)) {
    Log::Warning(kTag, "SetPose with a position that is not finite ignored");
    return;
  }
  impl_->NoteSceneryChange(*slot);
  if (!slot->trigger) ++impl_->placedMoves;  // a trigger never holds up nor pushes a body
  if (slot->type == BodyType::Character) {
    pose.rotation = Quat::Identity();  // always upright
    slot->character->placed = true;    // what it stood on before says nothing of where it is now
  }
  // Setting the interpolation transform too keeps kinematic bodies from gaining speed by the jump.
  slot->body->setCenterOfMassTransform(ToBt(pose));
  slot->body->setInterpolationWorldTransform(ToBt(pose));
  if (slot->enabled) {
    impl_->world->updateSingleAabb(slot->body.get());
    if (slot->type != BodyType::Static) slot->body->activate(true);
  }
}

void World::MoveKinematic(BodyId id, Pose pose) {
  BodySlot* slot = impl_->Find(id, "MoveKinematic");
  if (!slot) return;
  if (slot->type != BodyType::Kinematic) {
    Log::Warning(kTag, "MoveKinematic is for kinematic bodies; use SetPose");
    return;
  }
  if (!IsFinite(pose.position)) {
    Log::Warning(kTag, "MoveKinematic with a position that is not finite ignored");
    return;
  }
  if (!slot->trigger) ++impl_->placedMoves;  // a trigger never holds up nor pushes a body
  // Only the world transform moves: the step derives the body's velocity from the change, and
  // brings its bounds up to date with every other awake body's.
  slot->body->setWorldTransform(ToBt(pose));
  if (slot->enabled) slot->body->activate(true);
}

bool World::SetShape(BodyId id, const ShapeDesc& shape) {
  BodySlot* slot = impl_->Find(id, "SetShape");
  if (!slot) return false;
  impl_->NoteSceneryChange(*slot);
  if (slot->type == BodyType::Character) {
    Log::Warning(kTag, "a character's shape is set by SetCharacterSettings");
    return false;
  }
  if (std::string problem = ShapeProblem(shape); !problem.empty()) {
    Log::Error(kTag, "shape not changed: " + problem);
    return false;
  }
  bool mesh = shape.kind == ShapeKind::Mesh;
  if (mesh && slot->type == BodyType::Dynamic) {
    Log::Error(kTag, "shape not changed: a dynamic body cannot have a mesh shape");
    return false;
  }
  if (slot->enabled) impl_->RemoveFromWorld(*slot);
  impl_->InstallShape(*slot, shape);
  slot->isMesh = mesh;
  impl_->ApplyBodyState(*slot);
  if (slot->enabled) impl_->AddToWorld(*slot);
  return true;
}

bool World::IsEnabled(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "IsEnabled");
  return slot && slot->enabled;
}

void World::SetEnabled(BodyId id, bool enabled) {
  BodySlot* slot = impl_->Find(id, "SetEnabled");
  if (!slot || slot->enabled == enabled) return;
  impl_->NoteSceneryChange(*slot);
  slot->enabled = enabled;
  if (enabled) {
    impl_->ApplyBodyState(*slot);
    impl_->AddToWorld(*slot);
  } else {
    impl_->RemoveFromWorld(*slot);
  }
}

bool World::IsTrigger(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "IsTrigger");
  return slot && slot->trigger;
}

void World::SetTrigger(BodyId id, bool trigger) {
  BodySlot* slot = impl_->Find(id, "SetTrigger");
  if (!slot || slot->trigger == trigger) return;
  if (slot->type == BodyType::Static) ++impl_->sceneryVersion;  // a solid comes or goes
  if (slot->type == BodyType::Character) {
    Log::Warning(kTag, "a character cannot be a trigger");
    return;
  }
  if (slot->enabled) impl_->RemoveFromWorld(*slot);
  slot->trigger = trigger;
  impl_->ApplyBodyState(*slot);
  if (slot->enabled) impl_->AddToWorld(*slot);
}

int World::Layer(BodyId id) const {
  const BodySlot* slot = impl_->Find(id, "Layer");
  return slot ? slot->layer : 0;
}

void World::SetLayer(BodyId id, int layer) {
  BodySlot* slot = impl_->Find(id, "SetLayer");
  if (!slot || slot->layer == layer) return;
  impl_->NoteSceneryChange(*slot);
  if (!ValidLayer(layer)) {
    Log::Warning(kTag, "layer " + std::to_string(layer) + " is not 0 to 31; left unchanged");
    return;
  }
  if (slot->enabled) impl_->RemoveFromWorld(*slot);
  slot->layer = layer;
  if (slot->enabled) impl_->AddToWorld(*slot);
}

void World::SetIgnoreCollision(BodyId a, BodyId b, bool ignore) {
  BodySlot* sa = impl_->Find(a, "SetIgnoreCollision");
  BodySlot* sb = impl_->Find(b, "SetIgnoreCollision");
  if (!sa || !sb || sa == sb) return;
  bool present = std::find(sa->ignored.begin(), sa->ignored.end(), b) != sa->ignored.end();
  if (present == ignore) return;
  sa->body->setIgnoreCollisionCheck(sb->body.get(), ignore);
  sb->body->setIgnoreCollisionCheck(sa->body.get(), ignore);
  if (ignore) {
    sa->ignored.push_back(b);
    sb->ignored.push_back(a);
  } else {
    std::erase(sa->ignored, b);
    std::erase(sb->ignored, a);
  }
  // Contacts found before are dropped, so the pair is judged afresh at the next step.
  for (BodySlot* s : {sa, sb})
    if (s->enabled && s->body->getBroadphaseHandle())
      impl_->world->getPairCache()->cleanProxyFromPairs(s->body->getBroadphaseHandle(),
                                                        impl_->dispatcher.get());
}

}  // namespace phys
