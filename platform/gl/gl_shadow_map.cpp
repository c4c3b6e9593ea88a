#include "platform/gl/gl_shadow_map.h"

#include <algorithm>
#include <cmath>

#include "platform/rendering.h"

namespace {
constexpr float kCasterReach = 150;  // metres towards the sun beyond the fitted sphere

// The sphere around the camera's view from its near plane to `distance`.
void ViewSphere(const Camera& camera, float aspect, float distance, Vec3& centre, float& radius) {
  float tanY = std::tan(Clamp(camera.fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
  float tanX = tanY * aspect;
  float far = std::max(distance, camera.nearClipPlane + 1.0f);
  // The centre along the view axis that is equally far from the near point and the far corners.
  float cornerSq = far * far * (1 + tanX * tanX + tanY * tanY);
  float along = std::min(far, (cornerSq / far) * 0.5f);
  const Transform& t = camera.GetTransform();
  centre = t.Position() + t.Forward() * along;
  radius = std::sqrt(
      std::max(along * along, (far - along) * (far - along) + far * far * (tanX * tanX + tanY * tanY)));
}

// Rows of the light's view: right, up, forward (forward = the light's travel).
void LightBasis(Vec3 forward, Vec3& right, Vec3& up) {
  Vec3 hint = std::abs(forward.y) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  right = Cross(hint, forward).Normalized();
  up = Cross(forward, right);
}
}  // namespace

GlShadowMap::~GlShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool GlShadowMap::Ensure(int size) {
  if (size == size_ && texture_) return true;
  if (!texture_) {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &framebuffer_);
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  size_ = ok ? size : 0;
  return ok;
}

float GlShadowMap::TexelMetres(const Camera& camera, float aspect, float distance, int size) {
  Vec3 centre;
  float radius = 0;
  ViewSphere(camera, aspect, distance, centre, radius);
  return 2 * radius / float(std::max(size, 1));
}

Mat4 GlShadowMap::Fit(const Camera& camera, float aspect, Vec3 lightDirection, float distance, int size) {
  Vec3 centre;
  float radius = 0;
  ViewSphere(camera, aspect, distance, centre, radius);
  Vec3 f = lightDirection.Normalized(), r, u;
  LightBasis(f, r, u);
  // Snap the centre to the texel grid in the light's plane.
  float texel = 2 * radius / float(std::max(size, 1));
  float x = std::floor(Dot(centre, r) / texel) * texel;
  float y = std::floor(Dot(centre, u) / texel) * texel;
  float z = Dot(centre, f);
  float nearZ = z - radius - kCasterReach, farZ = z + radius;
  // Orthographic: light-space x, y within [-radius, radius] of the snapped centre, z from nearZ
  // to farZ, to clip space [-1, 1] on each axis (column-major).
  Mat4 m;
  Vec3 rows[3] = {r, u, f};
  float scale[3] = {1 / radius, 1 / radius, 2 / (farZ - nearZ)};
  float offset[3] = {-x / radius, -y / radius, -(farZ + nearZ) / (farZ - nearZ)};
  for (int row = 0; row < 3; ++row) {
    m.m[0][row] = rows[row].x * scale[row];
    m.m[1][row] = rows[row].y * scale[row];
    m.m[2][row] = rows[row].z * scale[row];
    m.m[3][row] = offset[row];
  }
  m.m[0][3] = m.m[1][3] = m.m[2][3] = 0;
  m.m[3][3] = 1;
  return m;
}
