// Ray and sphere questions the kits ask of the world on behalf of one character: triggers are
// never seen, nor the colliders of the character's own object tree.
#pragma once

#include <string_view>

#include "platform/physics.h"

namespace WorldProbe {
// Whether `collider` belongs to `root` or one of its descendants.
bool BelongsTo(const Collider& collider, const GameObject* root);
// The first solid collider along the ray within `maxDistance`, skipping those of `self`.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, const GameObject* self, RaycastHit& hit);
// How far a sphere of `radius` travels from `origin` along `direction` (unit) before it touches
// solid geometry not of `self`, up to `maxDistance`. Traced by the centre ray and four rays around
// it at the sphere's rim, so thin edges beside the path count too.
float SphereTravel(Vec3 origin, Vec3 direction, float radius, float maxDistance, const GameObject* self);
// Whether a sphere at `centre` overlaps solid geometry not of `self`.
bool SphereBlocked(Vec3 centre, float radius, const GameObject* self);
// `preferred` when it is shown, else the first shown root object tagged `tag` (the hero, or the
// monster form while the hero is away); nullptr when there is none.
Transform* FollowedTarget(Transform* preferred, std::string_view tag);
}  // namespace WorldProbe
