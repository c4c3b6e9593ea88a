// The character body: an upright capsule moved by displacement with Bullet's sweep tests.
//
// A move is three sweeps: up (the upward part of the move plus the step offset while walking on
// ground), across (sliding along walls), and down (the downward part plus the step climbed).
// Ground no steeper than the slope limit stops the down sweep where it is met, so a character
// pushed down by gravity stands on a slope instead of creeping down it; steeper ground slides.
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/bullet/world_impl.h"

namespace phys {

namespace {
constexpr std::string_view kTag = "Physics";
constexpr float kSkin = 0.01f;          // gap kept to surfaces so the next sweep starts clear
constexpr float kShortestMove = 1e-5f;  // below this a sweep is not worth making
constexpr int kSlideIterations = 4;
constexpr float kGroundReach = 0.05f;  // ground this close below a character that has not moved holds it

bool Blocks(const btCollisionObject* object, const btCollisionObject* self, uint32_t layerMask,
            const btBroadphaseProxy* proxy) {
  // Pairs set to ignore each other (a character and the colliders it carries) never block.
  return object != self && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0 &&
         (uint32_t(proxy->m_collisionFilterGroup) & layerMask) != 0 && self->checkCollideWith(object);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s, uint32_t mask)
      : ClosestConvexResultCallback(from, to),
        self(s),
        layerMask(mask),
        direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, layerMask, proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface we already touch and move along or away from does not stop us.
    if (n.dot(direction) > -1e-4f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  const btCollisionObject* self;
  uint32_t layerMask;
  btVector3 direction;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* s, uint32_t mask) : self(s), layerMask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, layerMask, proxy);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < deepest) {
      deepest = cp.getDistance();
      // The normal points from the second object to the first; push the character out.
      push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  const btCollisionObject* self;
  uint32_t layerMask;
  btScalar deepest = -1e-3f;  // shallower overlaps are left to the sweeps
  btVector3 push{0, 0, 0};
};

struct Mover {
  World::Impl& w;
  BodySlot& slot;
  float cosSlopeLimit;
  float highestStep;  // world height of the highest step edge this move may stand on
  uint8_t touched = kTouchedNothing;

  btRigidBody& Body() { return *slot.body; }
  uint32_t Mask() const { return w.layerMasks[slot.layer]; }

  bool Walkable(const btVector3& n) const { return n.y() >= cosSlopeLimit - 1e-4f; }
  void Classify(const btVector3& n) {
    touched |= Walkable(n) ? kTouchedBelow : n.y() <= -cosSlopeLimit ? kTouchedAbove : kTouchedSides;
  }

  struct Hit {
    btScalar fraction;
    btVector3 normal;
    btVector3 point;
  };
  // The first blocking surface between two centre positions.
  bool Sweep(const btVector3& from, const btVector3& to, Hit& hit) {
    SweepCallback callback(from, to, &Body(), Mask());
    auto* capsule = static_cast<const btConvexShape*>(slot.shape->shape.get());
    w.world->convexSweepTest(capsule, btTransform(btQuaternion::getIdentity(), from),
                             btTransform(btQuaternion::getIdentity(), to), callback);
    if (!callback.hasHit()) return false;
    hit = {callback.m_closestHitFraction, callback.m_hitNormalWorld.normalized(), callback.m_hitPointWorld};
    return true;
  }

  // Whether a steep contact met on the way down is the edge of a step whose top is walkable,
  // rather than a steep slope: the ground just past the edge, in the walking direction, says.
  bool IsStepEdge(const btVector3& point, const btVector3& walkDirection) {
    if (point.y() > highestStep) return false;
    btVector3 above = point + walkDirection * 0.02f + btVector3(0, 0.05f, 0);
    btVector3 below = above - btVector3(0, 0.1f, 0);
    struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
      GroundRay(const btVector3& a, const btVector3& b, const btCollisionObject* s, uint32_t m)
          : ClosestRayResultCallback(a, b), self(s), mask(m) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, mask, proxy);
      }
      const btCollisionObject* self;
      uint32_t mask;
    } ray(above, below, &Body(), Mask());
    RayTest(*w.world, above, below, ray);
    return ray.hasHit() && Walkable(ray.m_hitNormalWorld.normalized());
  }

  // Whether walkable ground lies within `reach` below `pos` or the body already sinks into it.
  bool GroundWithin(const btVector3& pos, btScalar reach) {
    Hit hit;
    if (Sweep(pos, pos - btVector3(0, reach, 0), hit) && Walkable(hit.normal)) return true;
    Body().getWorldTransform().setOrigin(pos);
    PenetrationCallback overlap(&Body(), Mask());
    overlap.deepest = 0;
    w.world->contactTest(&Body(), overlap);
    return !overlap.push.isZero() && Walkable(overlap.push.normalized());
  }

  void Depenetrate(btVector3& pos) {
    for (int i = 0; i < kSlideIterations; ++i) {
      Body().getWorldTransform().setOrigin(pos);
      PenetrationCallback callback(&Body(), Mask());
      w.world->contactTest(&Body(), callback);
      if (callback.push.isZero()) return;
      pos += callback.push * (-callback.deepest + kSkin);
    }
  }

  enum class Phase { Up, Across, Down };

  // Moves `pos` by `delta`, sliding along what it meets as the phase allows. `stepDirection`
  // is the walking direction when the down phase ends a step-up, else zero.
  void Slide(btVector3& pos, btVector3 delta, Phase phase, btVector3 stepDirection = {0, 0, 0}) {
    for (int i = 0; i < kSlideIterations; ++i) {
      btScalar length = delta.length();
      if (length < kShortestMove) return;
      Hit hit;
      if (!Sweep(pos, pos + delta, hit)) {
        pos += delta;
        return;
      }
      btVector3 n = hit.normal;
      btVector3 direction = delta / length;
      btScalar travel = std::max<btScalar>(0, hit.fraction * length - kSkin);
      pos += direction * travel;
      if (phase == Phase::Down && !Walkable(n) && !stepDirection.isZero() &&
          IsStepEdge(hit.point, stepDirection)) {
        touched |= kTouchedBelow;  // standing on the edge of a step, on the way up it
        return;
      }
      Classify(n);
      if (phase == Phase::Up) return;                   // a ceiling ends the rise
      if (phase == Phase::Down && Walkable(n)) return;  // landed
      if (phase == Phase::Across && !Walkable(n)) {
        // Walls and steep slopes are not climbed by walking: slide along them sideways only.
        n.setY(0);
        if (n.length2() < 1e-8f) return;
        n.normalize();
      }
      btVector3 remaining = direction * (length - travel);
      delta = remaining - n * remaining.dot(n);
    }
  }
};

std::string CharacterProblem(const CharacterSettings& s) {
  if (!(std::isfinite(s.radius) && s.radius > 0)) return "a character needs a radius above 0";
  if (!(std::isfinite(s.height) && s.height >= 0)) return "a character needs a height of 0 or more";
  if (!(std::isfinite(s.stepOffset) && s.stepOffset >= 0 && s.stepOffset <= std::max(s.height, 2 * s.radius)))
    return "a character's step offset must be between 0 and its height";
  if (!(std::isfinite(s.slopeLimitDegrees) && s.slopeLimitDegrees >= 0 && s.slopeLimitDegrees <= 90))
    return "a character's slope limit must be 0 to 90 degrees";
  return {};
}

BodySlot* FindCharacter(World::Impl& w, BodyId id, std::string_view what) {
  BodySlot* slot = w.Find(id, what);
  if (slot && !slot->character) {
    Log::Warning(kTag, std::string(what) + " asked of a body that is not a character");
    return nullptr;
  }
  return slot;
}
}  // namespace

BodyId World::CreateCharacter(const CharacterDesc& desc) {
  if (std::string problem = CharacterProblem(desc.settings); !problem.empty()) {
    Log::Error(kTag, "character not created: " + problem);
    return {};
  }
  if (!IsFinite(desc.position)) {
    Log::Error(kTag, "character not created: its position is not finite");
    return {};
  }
  BodyId id = impl_->NewSlot();
  BodySlot& slot = impl_->slots[id.index];
  slot.type = BodyType::Character;
  slot.enabled = desc.enabled;
  slot.useGravity = false;  // the caller moves it, gravity included
  slot.user = desc.user;
  slot.layer = ValidLayer(desc.layer) ? desc.layer : 0;
  if (!ValidLayer(desc.layer))
    Log::Warning(kTag, "layer " + std::to_string(desc.layer) + " is not 0 to 31; using 0");
  slot.character = std::make_unique<CharacterState>();
  slot.character->settings = desc.settings;
  impl_->InstallShape(slot, ShapeDesc::Capsule(desc.settings.radius, desc.settings.height));
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, slot.shape->shape.get());
  slot.body = std::make_unique<btRigidBody>(info);
  impl_->Label(*slot.body, id);
  slot.body->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), ToBt(desc.position)));
  impl_->ApplyBodyState(slot);
  if (slot.enabled) impl_->AddToWorld(slot);
  return id;
}

uint8_t World::MoveCharacter(BodyId id, Vec3 displacement) {
  BodySlot* slot = FindCharacter(*impl_, id, "MoveCharacter");
  if (!slot) return kTouchedNothing;
  if (!slot->enabled) {
    Log::Warning(kTag, "MoveCharacter on a disabled character ignored");
    return kTouchedNothing;
  }
  if (!IsFinite(displacement)) {
    Log::Warning(kTag, "MoveCharacter with a displacement that is not finite ignored");
    return kTouchedNothing;
  }
  CharacterState& state = *slot->character;
  btVector3 pos = slot->body->getWorldTransform().getOrigin();
  float feet = pos.y() - std::max(state.settings.height, 2 * state.settings.radius) / 2;
  Mover mover{*impl_, *slot, std::cos(state.settings.slopeLimitDegrees * kDegToRad),
              feet + state.settings.stepOffset};
  mover.Depenetrate(pos);

  btVector3 across(displacement.x, 0, displacement.z);
  bool walking = across.length2() > kShortestMove * kShortestMove;
  float rise = std::max(displacement.y, 0.0f);
  float stepUp = walking && state.grounded ? state.settings.stepOffset : 0.0f;
  float climbed = 0;
  if (rise + stepUp > 0) {
    btScalar before = pos.y();
    mover.Slide(pos, btVector3(0, rise + stepUp, 0), Mover::Phase::Up);
    climbed = Clamp(float(pos.y() - before) - rise, 0.0f, stepUp);
  }
  if (walking) mover.Slide(pos, across, Mover::Phase::Across);
  float fall = climbed + std::max(-displacement.y, 0.0f);
  if (fall > 0)
    mover.Slide(pos, btVector3(0, -fall, 0), Mover::Phase::Down,
                climbed > 0 ? across.normalized() : btVector3(0, 0, 0));

  state.grounded = (mover.touched & kTouchedBelow) != 0;
  state.placed = false;
  ++impl_->placedMoves;
  // Only the world transform moves, so the step gives the body the speed of this move and the
  // dynamic bodies it runs into are pushed accordingly.
  slot->body->getWorldTransform().setOrigin(pos);
  impl_->world->updateSingleAabb(slot->body.get());
  return mover.touched;
}

MoversNear World::MoversAround(BodyId id) const {
  MoversNear near;
  // Bodies the caller moves meet a character only in its own moves, not in the broadphase's
  // pairs: any such move anywhere counts.
  near.placedMoves = impl_->placedMoves;
  BodySlot* slot = FindCharacter(*impl_, id, "MoversAround");
  if (!slot || !slot->enabled) return near;
  const btBroadphaseProxy* own = slot->body->getBroadphaseHandle();
  if (!own) return near;
  // The broadphase's pairs: only bounds that overlap (and may meet, by layer) are there, and none
  // of two static bodies, so a city at rest around the character gives a short walk.
  const btBroadphasePairArray& pairs =
      impl_->world->getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    const btBroadphaseProxy* other = pair.m_pProxy0 == own   ? pair.m_pProxy1
                                     : pair.m_pProxy1 == own ? pair.m_pProxy0
                                                             : nullptr;
    if (!other) continue;
    const auto* object = static_cast<const btCollisionObject*>(other->m_clientObject);
    if (object->isStaticObject() || !object->hasContactResponse()) continue;
    // Summed, so that the pairs' order does not matter; a body coming or going changes it.
    uint64_t packed = Impl::IdOf(object).Packed();
    near.signature += (packed + 1) * 0x9E3779B97F4A7C15ull;
    near.anyAwake = near.anyAwake || object->isActive();
  }
  return near;
}

bool World::IsGrounded(BodyId id) const {
  BodySlot* slot = FindCharacter(*impl_, id, "IsGrounded");
  if (!slot) return false;
  const CharacterState& state = *slot->character;
  if (!state.placed || !slot->enabled) return state.grounded;
  // Not moved since it was put here: look at the ground under it instead of remembering a move
  // that never happened (or happened somewhere else). The reach covers the gap a move leaves.
  Mover mover{*impl_, *slot, std::cos(state.settings.slopeLimitDegrees * kDegToRad), 0};
  btVector3 pos = slot->body->getWorldTransform().getOrigin();
  bool grounded = mover.GroundWithin(pos, kGroundReach);
  slot->body->getWorldTransform().setOrigin(pos);
  return grounded;
}

CharacterSettings World::GetCharacterSettings(BodyId id) const {
  const BodySlot* slot = FindCharacter(*impl_, id, "GetCharacterSettings");
  return slot ? slot->character->settings : CharacterSettings{};
}

bool World::SetCharacterSettings(BodyId id, const CharacterSettings& settings) {
  BodySlot* slot = FindCharacter(*impl_, id, "SetCharacterSettings");
  if (!slot) return false;
  if (std::string problem = CharacterProblem(settings); !problem.empty()) {
    Log::Error(kTag, "character settings not changed: " + problem);
    return false;
  }
  if (slot->enabled) impl_->RemoveFromWorld(*slot);
  slot->character->settings = settings;
  impl_->InstallShape(*slot, ShapeDesc::Capsule(settings.radius, settings.height));
  impl_->ApplyBodyState(*slot);
  if (slot->enabled) impl_->AddToWorld(*slot);
  return true;
}

}  // namespace phys
