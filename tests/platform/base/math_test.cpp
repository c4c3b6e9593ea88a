/*
 * Checks rotations and matrices by where they send points, within 1e-4 per axis.
 */
#include "platform/base/math.h"

#include <gtest/gtest.h>

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerRoundTripsAndRotatesAsDocumented) {
  ExpectNear(Quat::FromEulerDegrees({0, 90, 0}) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::FromEulerDegrees({90, 0, 0}) * Vec3::Forward(), {0, -1, 0});
  // Compares rotated vectors, not angles, because different Euler triples can describe the same
  // rotation: 270 degrees may come back as -90.
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{45, 0, 300}})
    ExpectNear(Quat::FromEulerDegrees(Quat::FromEulerDegrees(e).EulerDegrees()) * Vec3{1, 2, 3},
               Quat::FromEulerDegrees(e) * Vec3{1, 2, 3});
}

TEST(Math, LookRotationFacesTarget) {
  // The last direction points straight up, where the heading is undefined.
  for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{0, 1, 0}})
    ExpectNear(Quat::LookRotation(dir) * Vec3::Forward(), dir.Normalized());
}

TEST(Math, MatrixInverseUndoesTrs) {
  Mat4 m = Mat4::Trs({1, 2, 3}, Quat::FromEulerDegrees({10, 40, 70}), {2, 2, 2});
  ExpectNear(m.Inverse().TransformPoint(m.TransformPoint({5, -1, 2})), {5, -1, 2});
}
