// Ray and sphere questions the kits ask of the world on behalf of one character: triggers are
// never seen, nor the colliders of the character's own object tree.
#pragma once

#include <string_view>

#include "platform/physics.h"

namespace WorldProbe {
// Which solid colliders a question sees: all of them, or only the scenery that stays put (no
// character body, no Rigidbody on the collider's object or above it). Cameras ask for the
// scenery, so that a fighter stepping behind the hero or a passing car does not snap them in.
enum class Solids { All, Scenery };

// Whether `collider` belongs to `root` or one of its descendants.
bool BelongsTo(const Collider& collider, const GameObject* root);
// Whether `collider` moves: a character body, or carried by a Rigidbody.
bool Moves(const Collider& collider);
// The first solid collider along the ray within `maxDistance`, skipping those of `self`.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, const GameObject* self, RaycastHit& hit,
             Solids solids = Solids::All);
// How far a sphere of `radius` travels from `origin` along `direction` (unit) before it touches
// solid geometry not of `self`, up to `maxDistance`. Traced by the centre ray and four rays around
// it at the sphere's rim, so thin edges beside the path count too.
float SphereTravel(Vec3 origin, Vec3 direction, float radius, float maxDistance, const GameObject* self,
                   Solids solids = Solids::All);
// Whether a sphere at `centre` overlaps solid geometry not of `self`.
bool SphereBlocked(Vec3 centre, float radius, const GameObject* self, Solids solids = Solids::All);
// `preferred` when it is shown, else the first shown root object tagged `tag` (the hero, or the
// monster form while the hero is away); nullptr when there is none.
Transform* FollowedTarget(Transform* preferred, std::string_view tag);
}  // namespace WorldProbe
