// Camera views and character bounds for the animation phase's culling.
#include "platform/animation_culling.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/quat_ops.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/rendering.h"

namespace {

// Limbs reach further in some clips than in the pose the bounds were measured in (a punch, a
// fall): the sphere grows by this much, metres.
constexpr float kPoseSlack = 0.6f;

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// The radius is taken about the mesh's own origin, not its middle, so Measure can centre the
// sphere on the renderer's position. A mesh without vertices gives 0.
float MeshRadius(const MeshData& mesh) {
  float r2 = 0;
  for (Vec3 p : mesh.positions) r2 = std::max(r2, p.LengthSquared());
  return std::sqrt(r2);
}

}  // namespace

ViewVolume ViewVolume::Of(const Camera& camera) {
  const Transform& t = camera.GetTransform();
  ViewVolume v;
  v.position = t.Position();
  v.toCamera = t.Rotation().Inverse();
  v.nearPlane = std::max(camera.nearClipPlane, 1e-4f);
  v.farPlane = std::max(camera.farClipPlane, v.nearPlane * 1.001f);
  float tanHalf = std::tan(Clamp(camera.fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
  // The field of view is vertical, and the aspect ratio widens its tangent, not its angle: 90
  // degrees at aspect 2 gives halves of 45 and about 63.4 degrees.
  float halfX = std::atan(tanHalf * camera.Aspect()), halfY = std::atan(tanHalf);
  v.cosX = std::cos(halfX);
  v.sinX = std::sin(halfX);
  v.cosY = std::cos(halfY);
  v.sinY = std::sin(halfY);
  return v;
}

bool ViewVolume::Sees(Vec3 centre, float radius) const {
  Vec3 p = quat_ops::Rotate(toCamera, centre - position);
  if (p.z < nearPlane - radius || p.z > farPlane + radius) return false;
  // Signed distances past the side planes, which pass through the camera's position.
  if (std::fabs(p.x) * cosX - p.z * sinX > radius) return false;
  // The absolute value folds the top and bottom planes into one test. With a 45 degree half angle,
  // p.y = 3 and p.z = 1 give about 1.41, so a sphere of radius 1 is out and one of radius 2 may be
  // seen.
  if (std::fabs(p.y) * cosY - p.z * sinY > radius) return false;
  return true;
}

CharacterBounds CharacterBounds::Measure(const Transform& root,
                                         std::unordered_map<const MeshData*, float>& meshRadii) {
  struct Sphere {
    Vec3 centre;
    float radius;
  };
  std::vector<Sphere> parts;
  // Radii are stored divided by this scale and SeenDistance multiplies them back: a slack of 0.6
  // under a root of scale 2 is kept as 0.3. The floor prevents a division by zero.
  float rootScale = std::max(MaxAbs(root.LossyScale()), 1e-6f);
  for (const Renderer* r : root.GetGameObject().GetComponentsInChildren<Renderer>(true)) {
    const MeshData* mesh = r->Mesh();
    if (!mesh) continue;
    auto [it, added] = meshRadii.try_emplace(mesh, 0.0f);
    if (added) it->second = MeshRadius(*mesh);
    const Transform& t = r->GetTransform();
    parts.push_back(
        {root.InverseTransformPoint(t.Position()), it->second * MaxAbs(t.LossyScale()) / rootScale});
  }
  CharacterBounds b;
  if (parts.empty()) return b;
  Vec3 lo = parts[0].centre, hi = parts[0].centre;
  for (const Sphere& s : parts) {
    lo = {std::min(lo.x, s.centre.x), std::min(lo.y, s.centre.y), std::min(lo.z, s.centre.z)};
    hi = {std::max(hi.x, s.centre.x), std::max(hi.y, s.centre.y), std::max(hi.z, s.centre.z)};
  }
  b.centre = (lo + hi) * 0.5f;
  // The centre is the middle of the box around the part centres, so the radius must reach past the
  // farthest part: two centres 4 apart with radii 1 and 2 need max(2 + 1, 2 + 2) = 4.
  for (const Sphere& s : parts) b.radius = std::max(b.radius, Distance(s.centre, b.centre) + s.radius);
  b.radius += kPoseSlack / rootScale;
  b.empty = false;
  return b;
}

bool AnimationViews::Gather(const std::vector<Camera*>& cameras) {
  gathered_.clear();
  for (const Camera* c : cameras)
    if (!c->IsDestroyPending() && c->IsActiveAndEnabled()) gathered_.push_back(ViewVolume::Of(*c));
  // The comparison is exact and includes camera order; on false, Render skips its catch-up pass.
  if (gathered_ == views_) return false;
  views_.swap(gathered_);
  return true;
}

bool AnimationViews::Sees(const Transform& character, const CharacterBounds& bounds) const {
  return SeenDistance(character, bounds) >= 0;
}

float AnimationViews::SeenDistance(const Transform& character, const CharacterBounds& bounds) const {
  // Unseen is negative rather than 0, because a camera exactly at the centre is at distance 0.
  if (bounds.empty || views_.empty()) return -1;
  // Position and rotation rather than the world matrix: a moving character's matrix would be made
  // again for this alone.
  Vec3 scale = character.LossyScale();
  Vec3 centre = character.Position() + quat_ops::Rotate(character.Rotation(), Scale(bounds.centre, scale));
  float radius = bounds.radius * MaxAbs(scale);
  float nearest = -1;
  for (const ViewVolume& v : views_)
    if (v.Sees(centre, radius)) {
      // The search goes on after the first camera that sees the character, since PoseInterval
      // needs the nearest one.
      float d = Distance(centre, v.position);
      if (nearest < 0 || d < nearest) nearest = d;
    }
  return nearest;
}
