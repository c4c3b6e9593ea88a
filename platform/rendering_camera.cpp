// Cameras: registration, projection between the world and the screen.
#include <algorithm>

#include "platform/rendering_system.h"

namespace {
// Null when no runtime exists, so callers test the result before using it.
RenderingSystem* System() {
  return Runtime::Exists() ? Runtime::Get().GetSystem<RenderingSystem>() : nullptr;
}

// Half the view's size one metre ahead of the camera: tanHalf upwards, tanHalf * aspect sideways.
struct Lens {
  float tanHalf;  // tan(fov / 2)
  float aspect;
};
// Clamps the angle just as ProjectionMatrix does, so that screen points and rays agree with the
// projection.
Lens LensOf(const Camera& c) {
  float fov = Clamp(c.fieldOfView, 1.0f, 179.0f);
  return {std::tan(fov * kDegToRad * 0.5f), c.Aspect()};
}
}  // namespace

Camera* Camera::Main() {
  RenderingSystem* s = System();
  if (!s) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : s->Cameras()) {
    // Cameras being destroyed or switched off are passed over, for the tag match and for the
    // fallback alike.
    if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::Aspect() const { return float(Screen::Width()) / float(Screen::Height()); }

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale is fixed at one, so a scaled camera object does not stretch the view.
  return Mat4::Trs(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Far stays at least 0.1% beyond near, so the depth range is never zero: near 10 with far 5
  // gives far 10.01.
  float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return Mat4::Perspective(Clamp(fieldOfView, 1.0f, 179.0f), Aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = GetTransform();
  Vec3 local = t.Rotation().Inverse() * (world - t.Position());
  Lens lens = LensOf(*this);
  // A point on the camera's plane has no projection; keep it finite.
  float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
  // With a 90 degree lens on a square screen, a point 1 m right and 2 m ahead gives ndcX 0.5,
  // three quarters of the way across.
  float ndcX = local.x / (z * lens.tanHalf * lens.aspect);
  float ndcY = local.y / (z * lens.tanHalf);
  // Depth is the untouched local.z, not the nudged z used for dividing.
  return {(ndcX + 1) * 0.5f * float(Screen::Width()), (ndcY + 1) * 0.5f * float(Screen::Height()), local.z};
}

// Undoes WorldToScreenPoint by multiplying by the depth it divided by; at z = 0 every pixel gives
// the camera's own position.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Lens lens = LensOf(*this);
  float ndcX = screen.x / float(Screen::Width()) * 2 - 1;
  float ndcY = screen.y / float(Screen::Height()) * 2 - 1;
  Vec3 local{ndcX * lens.tanHalf * lens.aspect * screen.z, ndcY * lens.tanHalf * screen.z, screen.z};
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Lens lens = LensOf(*this);
  float ndcX = screen.x / float(Screen::Width()) * 2 - 1;
  float ndcY = screen.y / float(Screen::Height()) * 2 - 1;
  Vec3 local{ndcX * lens.tanHalf * lens.aspect, ndcY * lens.tanHalf, 1};  // z = 1: scale by distance
  const Transform& t = GetTransform();
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  // The origin uses the vector before it is normalised: its z is 1, so scaling by nearPlane lands
  // on the near plane at the screen's edges too.
  return {t.Position() + t.Rotation() * (local * nearPlane), (t.Rotation() * local).Normalized()};
}

void Camera::OnEnable() {
  if (RenderingSystem* s = System()) s->Add(*this);
}
void Camera::OnDisable() {
  if (RenderingSystem* s = System()) s->Remove(*this);
}

void Camera::Describe(ClassInfo<Camera>& c) {
  c.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("backgroundColor", &Camera::backgroundColor);
}
REGISTER_CLASS(Camera);
