// Inline quaternion arithmetic for the animation hot paths (pose sampling, blending, forward
// kinematics, IK), where a call per operation would cost more than the arithmetic itself.
// Same results as the Quat members in platform/base/math.h.
#pragma once

#include <cmath>

#include "platform/base/math.h"

namespace quat_ops {

inline Quat Mul(const Quat& a, const Quat& q) {  // a after q
  return {a.w * q.x + a.x * q.w + a.y * q.z - a.z * q.y, a.w * q.y - a.x * q.z + a.y * q.w + a.z * q.x,
          a.w * q.z + a.x * q.y - a.y * q.x + a.z * q.w, a.w * q.w - a.x * q.x - a.y * q.y - a.z * q.z};
}

inline Vec3 Rotate(const Quat& q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

inline Quat Normalize(const Quat& q) {
  float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (len2 < 1e-18f) return Quat::Identity();
  float inv = 1.0f / std::sqrt(len2);
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

inline Quat Conjugate(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }

// Normalised linear interpolation along the shorter arc.
inline Quat Nlerp(const Quat& a, Quat b, float t) {
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize(
      {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

}  // namespace quat_ops
