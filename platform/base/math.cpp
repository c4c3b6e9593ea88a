/*
 * Builds, combines and converts rotations, makes and inverts 4x4 matrices, and eases a value
 * towards a target. Products read right to left: the right operand acts first, for quaternions and
 * matrices alike. Rotating a vector and reading angles back expect unit quaternions, so several
 * functions normalise what they return. Nothing here keeps state; SmoothDamp's velocity lives with
 * the caller.
 */
#include "platform/base/math.h"

// A quaternion holds the sine and cosine of half the angle: 90 degrees about +y gives about (0,
// 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::FromEulerDegrees(Vec3 d) {
  Quat qx = AngleAxis(d.x, {1, 0, 0});
  Quat qy = AngleAxis(d.y, {0, 1, 0});
  Quat qz = AngleAxis(d.z, {0, 0, 1});
  return (qy * (qx * qz)).Normalized();
}

Vec3 Quat::EulerDegrees() const {
  // Inverse of y * x * z order.
  float sinX = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same axis
  // and cannot be told apart. Pitch then becomes exactly 90 or -90, roll 0, and yaw takes up both:
  // (90, 30, 10) comes back as (90, 20, 0).
  if (std::fabs(sinX) >= 0.9999f) {
    ex = std::copysign(kPi / 2, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  auto wrap = [](float rad) {
    // fmod keeps the sign, so a pitch of -30 arrives here negative and leaves as 330.
    float deg = std::fmod(rad * kRadToDeg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself; going to 0 keeps the result below a
    // full turn.
    if (deg >= 359.9995f) deg = 0;
    return deg;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  // Normalized gives the zero vector for a forward too short to have a direction.
  if (f.LengthSquared() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  if (r.LengthSquared() < 1e-12f) {
    // forward parallel to up: pick any right.
    r = Cross(Vec3{0, 0, 1}, f).Normalized();
    // The z axis fails as well when forward lies along it; x is then perpendicular to it.
    if (r.LengthSquared() < 1e-12f) r = Cross(Vec3{1, 0, 0}, f).Normalized();
  }
  Vec3 u = Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is large enough to divide by. Forward -z
  // with up +y has trace -1, where the first formula would divide by zero; the m11 branch gets s =
  // 4 and the half turn (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-9f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

// Expands q * v * conjugate(q) into two cross products, which holds only for a unit quaternion. A
// quarter turn about +y takes +z to +x: t is (1.41, 0, 0), t * w adds (1, 0, 0) and the last term
// cancels the old z.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

Quat Quat::operator*(Quat q) const {
  return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
          w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
}

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations (under about 3.6 degrees apart) make sin(theta) too small to divide by,
  // and a straight blend is as good there.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

float AngleDegrees(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the cap stops a dot product rounded above 1
  // from making acos return NaN. The answer lies in 0 to 180.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = AngleDegrees(from, to);
  // Avoids dividing by an angle near zero. Otherwise 30 degrees allowed out of 90 gives t = 1/3; a
  // negative allowance is clamped to 0 in Slerp and stays at `from`.
  if (angle < 1e-4f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float SignedAngleDegrees(Vec3 from, Vec3 to, Vec3 axis) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float unsignedAngle = std::acos(Clamp(Dot(a, b), -1.0f, 1.0f)) * kRadToDeg;
  // The cross product's side of `axis` gives the sign: +z to +x around +y is +90, the reverse -90.
  // When it has no side, as for opposite vectors, the angle stays positive.
  return Dot(axis, Cross(a, b)) < 0 ? -unsignedAngle : unsignedAngle;
}

Mat4 Mat4::Trs(Vec3 p, Quat q, Vec3 s) {
  Mat4 r;
  // Each column is where a unit axis lands, stretched by its scale, so points are scaled first,
  // then rotated, then moved by p.
  Vec3 cx = q * Vec3{1, 0, 0} * s.x, cy = q * Vec3{0, 1, 0} * s.y, cz = q * Vec3{0, 0, 1} * s.z;
  r.m[0][0] = cx.x;
  r.m[0][1] = cx.y;
  r.m[0][2] = cx.z;
  r.m[0][3] = 0;
  r.m[1][0] = cy.x;
  r.m[1][1] = cy.y;
  r.m[1][2] = cy.z;
  r.m[1][3] = 0;
  r.m[2][0] = cz.x;
  r.m[2][1] = cz.y;
  r.m[2][2] = cz.z;
  r.m[2][3] = 0;
  r.m[3][0] = p.x;
  r.m[3][1] = p.y;
  r.m[3][2] = p.z;
  r.m[3][3] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  r.m[0][0] = t / aspect;
  r.m[1][1] = t;
  // Clip w is the view depth, and these terms map depth n to -1 and f to 1 after the divide. With
  // n = 1 and f = 3 they are 2 and -3: depth 1 gives -1 / 1, depth 3 gives 3 / 3.
  r.m[2][2] = (f + n) / (f - n);
  r.m[2][3] = 1;
  r.m[3][2] = -2.0f * f * n / (f - n);
  // A new Mat4 is the identity, so its 1 here has to be cleared.
  r.m[3][3] = 0;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[k][row] * o.m[c][k];
      r.m[c][row] = sum;
    }
  return r;
}

// Divides the transposed cofactors by the determinant. The flat index is column * 4 + row.
Mat4 Mat4::Inverse() const {
  const float* a = &m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // r is still the identity here. The test is on the determinant, so very small scales count as
  // singular too: 0.00005 on all three axes gives 1.25e-13.
  if (std::fabs(det) < 1e-12f) return r;
  float* out = &r.m[0][0];
  for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
  return r;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), and stays between 0 and 1 for positive dt. From 0 to 1 at rest with
  // smoothTime 1 and dt 0.5, x is 1, e about 0.368, and the result about 0.263.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // Uses the incoming velocity, so it must be computed before the next line overwrites it.
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  return target + (change + temp) * e;
}
