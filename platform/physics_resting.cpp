// Colliders at rest: left out of the physics step until something of theirs changes. A static
// collider rests once it has stayed unchanged for a second, and so does the collider of a body the
// world has put to sleep (an idle kinematic body, or a dynamic one that came to rest). The
// transforms it hangs from are watched, so that a move, a new scale or a new parent of any brings
// it back at once (a sleeping body the world wakes moves its object, which does the same), and a
// share of the resting ones is looked over each step for fields written straight into them.
#include <algorithm>
#include <vector>

#include "platform/game_object.h"
#include "platform/physics_system.h"
#include "platform/transform.h"

namespace {
// Resting colliders whose fields are looked over each step: every one at least once in this many
// steps (half a second at 50 Hz), however many there are.
constexpr size_t kStepsToLookOverAllResting = 25;
}  // namespace

bool PhysicsSystem::MayRest(const Collider& c) const {
  // Characters are moved by their controllers every step; a body that is awake moves its object.
  // A collider carried along by a moving parent never stays unchanged for long.
  if (c.body_.IsNull() || c.broken_ || c.needsBody_ || dynamic_cast<const CharacterController*>(&c))
    return false;
  return !c.rigidbody_ || !world_->IsAwake(c.body_);
}

bool PhysicsSystem::FlagsChanged(const Collider& c) {
  return c.isTrigger != c.appliedTrigger_ || c.layerChanged_;
}

bool PhysicsSystem::BodyFieldsChanged(const Collider& c) {
  return c.primary_ && c.rigidbody_ && !(BodyFieldsOf(*c.rigidbody_) == c.appliedFields_);
}

void PhysicsSystem::Rest(Collider& c) {
  colliders_.Remove(&c);
  resting_.Add(&c);
  c.resting_ = true;
  for (Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    t->AddWatch();
    c.watched_.push_back(t);
  }
}

void PhysicsSystem::Wake(Collider& c) {
  // The watched transforms are all still there: a change of parent is told before anything of
  // the old line can go, and a collider leaves play before its objects are freed.
  for (Transform* t : c.watched_) t->RemoveWatch();
  c.watched_.clear();
  c.resting_ = false;
  c.quietSteps_ = 0;
  resting_.Remove(&c);
  if (c.registered_) colliders_.Add(&c);
}

void PhysicsSystem::WatchedTransformChanged(Transform& moved) {
  // Every resting collider at or below the transform that changed is brought up to date again.
  std::vector<Transform*> stack{&moved};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    for (Collider* c : t->GetGameObject().GetComponents<Collider>())
      if (c->resting_) Wake(*c);
    for (Transform* child : t->Children()) stack.push_back(child);
  }
}

void PhysicsSystem::LookOverResting() {
  // Fields written straight into a resting collider reach its body within half a second: a share
  // of them is looked over each step.
  const std::vector<Collider*>& resting = resting_.Items();
  size_t share = std::min(resting.size(), resting.size() / kStepsToLookOverAllResting + 1);
  std::vector<Collider*> changed;
  for (size_t n = 0; n < share; ++n) {
    if (restingCursor_ >= resting.size()) restingCursor_ = 0;
    Collider* c = resting[restingCursor_++];
    if (c->ShapeSignature() != c->shapeSignature_ || FlagsChanged(*c) || BodyFieldsChanged(*c))
      changed.push_back(c);
  }
  for (Collider* c : changed) Wake(*c);
}
