// Ray casts, line casts and sphere overlaps against the bodies in the world.
#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/bullet/world_impl.h"

namespace phys {

namespace {
// Answers ray, segment and sphere queries against the bodies in the Bullet world. A segment is
// handed on as a ray, which RayTest runs with a callback that keeps the nearest hit. A sphere
// becomes a temporary object tested for contacts, and the bodies it touches are collected by
// index, then turned into handles, sorted and stripped of repeats. Both callbacks filter
// candidates through the same layer and trigger test.
constexpr std::string_view kTag = "Physics";

// Rays "without end" stop here: far beyond any level, short enough to keep float precision.
constexpr float kLongestRay = 100000.0f;

// The filter group is read as layer bits: group 8 (bit 3) passes mask 12 but not mask 7. Bodies
// without contact response count as triggers.
bool Selected(const btBroadphaseProxy* proxy, uint32_t layerMask, TriggerHits triggers) {
  if ((uint32_t(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return triggers == TriggerHits::Include ||
         (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, TriggerHits t)
      : ClosestRayResultCallback(from, to), layerMask(mask), triggers(t) {}
  // Replaces Bullet's own group and mask test, so the filter fields inherited from the base
  // callback play no part.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Selected(proxy, layerMask, triggers);
  }
  uint32_t layerMask;
  TriggerHits triggers;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* p, uint32_t mask, TriggerHits t)
      : probe(p), layerMask(mask), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Selected(proxy, layerMask, triggers);
  }
  // Can run for several contact points of one body, so hits may hold repeats until OverlapSphere
  // removes them.
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;  // near but not touching
    const btCollisionObject* o0 = w0->getCollisionObject();
    // The probe can be on either side of the pair, so the other body is found by comparing
    // pointers.
    const btCollisionObject* other = o0 == probe ? w1->getCollisionObject() : o0;
    hits.push_back(other->getUserIndex());
    return 0;
  }
  const btCollisionObject* probe;
  uint32_t layerMask;
  TriggerHits triggers;
  std::vector<int> hits;
};
}  // namespace

std::optional<RayHit> World::RayCast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                     TriggerHits triggers) const {
  float length = direction.Length();
  // NaN needs its own test: it would pass the check for 0 or less below and spoil the end point.
  if (!IsFinite(origin) || !std::isfinite(length) || length < 1e-6f || std::isnan(maxDistance)) {
    Log::Warning(kTag, "RayCast needs a finite origin and a direction that is not zero");
    return std::nullopt;
  }
  if (maxDistance <= 0) return std::nullopt;
  // An infinite distance becomes 100000 here, which keeps the end point finite.
  float reach = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + direction / length * reach);
  RayCallback callback(from, to, layerMask, triggers);
  RayTest(*impl_->world, from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  RayHit hit;
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
  // The fraction is of the shortened ray, so reach scales it: 0.25 of 20 m is 5 m.
  hit.distance = callback.m_closestHitFraction * reach;
  hit.body = impl_->IdOf(callback.m_collisionObject);
  return hit;
}

std::optional<RayHit> World::LineCast(Vec3 from, Vec3 to, uint32_t layerMask, TriggerHits triggers) const {
  if (!IsFinite(from) || !IsFinite(to)) {
    Log::Warning(kTag, "LineCast needs finite end points");
    return std::nullopt;
  }
  Vec3 segment = to - from;
  float length = segment.Length();
  if (length < 1e-6f) return std::nullopt;  // a point meets nothing
  return RayCast(from, segment, length, layerMask, triggers);
}

size_t World::OverlapSphere(Vec3 centre, float radius, std::vector<BodyId>& out, uint32_t layerMask,
                            TriggerHits triggers) const {
  out.clear();
  if (!IsFinite(centre) || !std::isfinite(radius) || radius <= 0) {
    Log::Warning(kTag, "OverlapSphere needs a finite centre and a radius above 0");
    return 0;
  }
  btSphereShape sphere(radius);
  // The probe is never added to the world and only points at the sphere, which must outlive the
  // contact test.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCallback callback(&probe, layerMask, triggers);
  impl_->world->contactTest(&probe, callback);
  for (int index : callback.hits) out.push_back(impl_->IdOf(uint32_t(index)));
  // Sorting puts repeats side by side, as unique needs: hits B, A, B become A, B and the count is
  // 2.
  std::sort(out.begin(), out.end(), [](BodyId a, BodyId b) { return a.Packed() < b.Packed(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out.size();
}

}  // namespace phys
