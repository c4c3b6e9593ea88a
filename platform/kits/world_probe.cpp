/*
 * Answers what blocks a character's way, leaving out its own colliders and, for Solids::Scenery,
 * things that move. SphereTravel builds on Raycast, while SphereBlocked applies the same filter to
 * an overlap test; FollowedTarget separately picks whom to follow.
 */
#include "platform/kits/world_probe.h"

#include <algorithm>

#include "platform/engine.h"

namespace {
// Rays re-cast past one of the character's own colliders start this far beyond the hit.
constexpr float kSkipPast = 0.01f;
constexpr int kMaxSkips = 8;
}  // namespace

bool WorldProbe::BelongsTo(const Collider& collider, const GameObject* root) {
  if (!root) return false;
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
    if (&t->GetGameObject() == root) return true;
  return false;
}

// A Rigidbody on the object or on a parent is enough, whatever its settings.
bool WorldProbe::Moves(const Collider& collider) {
  if (dynamic_cast<const CharacterController*>(&collider)) return true;
  return collider.GetGameObject().GetComponentInParent<Rigidbody>() != nullptr;
}

// Casts again from just past each skipped collider, nine casts at most. If the character's own
// collider is hit at 0.4, the next ray starts at 0.41, and a wall 1.59 further on is reported at
// 2.0. Read the hit only on true: after false it may hold a skipped collider.
bool WorldProbe::Raycast(Vec3 origin, Vec3 direction, float maxDistance, const GameObject* self,
                         RaycastHit& hit, Solids solids) {
  Vec3 dir = direction.Normalized();
  float travelled = 0;
  for (int i = 0; i <= kMaxSkips && travelled < maxDistance; ++i) {
    Vec3 from = origin + dir * travelled;
    if (!Physics::Raycast(from, dir, hit, maxDistance - travelled, kAllLayers, TriggerQuery::Ignore))
      return false;
    bool skipped = hit.collider &&
                   (BelongsTo(*hit.collider, self) || (solids == Solids::Scenery && Moves(*hit.collider)));
    if (!skipped) {
      hit.distance += travelled;
      return true;
    }
    travelled += hit.distance + kSkipPast;
  }
  return false;
}

float WorldProbe::SphereTravel(Vec3 origin, Vec3 direction, float radius, float maxDistance,
                               const GameObject* self, Solids solids) {
  Vec3 dir = direction.Normalized();
  Vec3 side = Cross(Vec3::Up(), dir);
  // A vertical direction has no cross product with up, so world right stands in.
  if (side.LengthSquared() < 1e-6f) side = Vec3::Right();
  side = side.Normalized();
  Vec3 up = Cross(dir, side).Normalized();
  // Five parallel rays, the centre and four points on the rim, stand for the sphere. With radius
  // 0.3, a hit at 2.0 allows 1.7 of travel.
  const Vec3 offsets[] = {Vec3{}, side * radius, side * -radius, up * radius, up * -radius};
  float travel = maxDistance;
  for (Vec3 offset : offsets) {
    RaycastHit hit;
    // Each ray reaches one radius further, so that the sphere's front stops at the wall.
    if (Raycast(origin + offset, dir, maxDistance + radius, self, hit, solids))
      travel = std::min(travel, std::max(0.0f, hit.distance - radius));
  }
  return travel;
}

bool WorldProbe::SphereBlocked(Vec3 centre, float radius, const GameObject* self, Solids solids) {
  for (const Ref<Collider>& c : Physics::OverlapSphere(centre, radius, kAllLayers, TriggerQuery::Ignore))
    if (c && !BelongsTo(*c, self) && !(solids == Solids::Scenery && Moves(*c))) return true;
  return false;
}

Transform* WorldProbe::FollowedTarget(Transform* preferred, std::string_view tag) {
  if (preferred && preferred->GetGameObject().ActiveInHierarchy()) return preferred;
  // Only a root object is taken, so a tagged child is passed over.
  for (GameObject* object : Runtime::Get().TaggedObjects(tag))
    if (!object->GetTransform().Parent()) return &object->GetTransform();
  return nullptr;
}
