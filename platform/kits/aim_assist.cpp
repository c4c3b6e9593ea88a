#include "platform/kits/aim_assist.h"

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/kits/kit_health.h"
#include "platform/kits/world_probe.h"

namespace {
// A sight ray that stops this close short of the aim point still counts as reaching it (the
// target's own collider may sit just behind the point).
constexpr float kSightSlack = 0.05f;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

bool InSight(Vec3 eye, Vec3 point, const GameObject& target, const GameObject* self) {
  Vec3 to = point - eye;
  float distance = to.Length();
  if (distance < 1e-3f) return true;
  RaycastHit hit;
  if (!WorldProbe::Raycast(eye, to / distance, distance, self, hit)) return true;
  return WorldProbe::BelongsTo(*hit.collider, &target) || hit.distance >= distance - kSightSlack;
}
}  // namespace

bool AimAssist::IsDown(GameObject& target, const std::vector<std::string>* downBools) {
  if (auto* health = target.GetComponent<KitHealth>(); health && health->isDead) return true;
  Animation* anim = target.GetComponent<Animation>();
  if (!anim || !downBools) return false;
  return std::any_of(downBools->begin(), downBools->end(), [&](const std::string& name) {
    return anim->HasParameter(name) && anim->GetBool(name);
  });
}

Vec3 AimAssist::AimPoint(const GameObject& target, const AimCone& cone) {
  return target.GetTransform().Position() + Vec3::Up() * cone.aimHeight;
}

GameObject* AimAssist::NearestTarget(Vec3 eye, Vec3 facing, const AimCone& cone, const GameObject* self) {
  facing = Flat(facing);
  if (facing.LengthSquared() < 1e-6f) return nullptr;
  facing = facing.Normalized();
  float cosLimit = std::cos(cone.halfAngleDegrees * kDegToRad);

  struct Candidate {
    GameObject* object;
    float distance;
  };
  std::vector<Candidate> candidates;
  for (GameObject* object : Runtime::Get().TaggedObjects(cone.tag)) {
    if (object == self || object->IsDestroyPending() || !object->ActiveInHierarchy()) continue;
    Vec3 to = Flat(object->GetTransform().Position() - eye);
    float distance = to.Length();
    if (distance > cone.range) continue;
    // A target standing on the eye's own spot is in front whatever the facing.
    if (distance > 1e-3f && Dot(to / distance, facing) < cosLimit) continue;
    candidates.push_back({object, distance});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  // The sight rays are cast nearest first, and only until one target is seen.
  for (const Candidate& c : candidates) {
    if (IsDown(*c.object, cone.downBools)) continue;
    if (InSight(eye, AimPoint(*c.object, cone), *c.object, self)) return c.object;
  }
  return nullptr;
}

bool AimAssist::TurnToward(Transform& body, Vec3 point) {
  Vec3 to = Flat(point - body.Position());
  if (to.LengthSquared() < 1e-6f) return false;
  body.SetRotation(Quat::LookRotation(to.Normalized()));
  return true;
}
