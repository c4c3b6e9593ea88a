// The world's ray test answers boxes and capsules in closed form: it must agree with Bullet's own
// ray test on which body is hit and where (within Bullet's own tolerance), for turned shapes,
// shapes offset from their body and the shapes it leaves to Bullet, and meet surfaces exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/base/log.h"
#include "platform/bullet/world_impl.h"

namespace phys {
namespace {

TEST(ExactRays, AgreeWithBulletsOwnRayTestOnBodyPointAndNormal) {
  Log::SetEcho(false);
  World world;
  struct Part {
    ShapeDesc shape;
    Vec3 at;
    Vec3 turn;  // Euler degrees
  } parts[] = {
      {ShapeDesc::Box({1, 0.5f, 2}), {0, 0, 0}, {0, 0, 0}},
      {ShapeDesc::Box({0.4f, 1.5f, 0.4f}), {4, 1, -3}, {20, 35, -10}},
      {ShapeDesc::Box({1, 1, 1}, {0.5f, 1, 0}), {-4, 0, 3}, {0, 60, 0}},  // offset inside its body
      {ShapeDesc::Sphere(0.8f), {3, 0, 4}, {0, 0, 0}},                    // left to Bullet
      {ShapeDesc::Capsule(0.4f, 1.8f), {-3, 0, -4}, {0, 0, 30}},
      {ShapeDesc::Capsule(0.4f, 1.8f, {0, 0.9f, 0}), {0, 0, 5}, {0, 90, 0}},  // a character's
  };
  for (const Part& p : parts) {
    BodyDesc d;
    d.shape = p.shape;
    d.pose = {p.at, Quat::FromEulerDegrees(p.turn)};
    world.CreateBody(d);
  }
  btCollisionWorld& bullet = *world.Internals().world;
  bullet.updateAabbs();

  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  int hits = 0, differ = 0;
  for (int i = 0; i < 2000; ++i) {
    // From a sphere of 12 m round everything, toward a point near one of the parts (or past it).
    Vec3 start{unit(random), unit(random), unit(random)};
    start = start.Normalized() * 12.0f;
    const Part& aim = parts[size_t(i) % std::size(parts)];
    Vec3 toward = aim.at + Vec3{unit(random), unit(random), unit(random)} * 2.5f;
    btVector3 from(start.x, start.y, start.z);
    btVector3 to = from + (btVector3(toward.x, toward.y, toward.z) - from) * 2;
    btCollisionWorld::ClosestRayResultCallback theirs(from, to), ours(from, to);
    bullet.rayTest(from, to, theirs);
    RayTest(bullet, from, to, ours);
    // Bullet's iterative cast stops within a few centimetres of the surface on a 25 m ray, so a
    // ray grazing an edge may go either way: such rays may differ, rarely. Exact answers are
    // checked on the cases below.
    if (theirs.hasHit() != ours.hasHit() || theirs.m_collisionObject != ours.m_collisionObject) {
      ++differ;  // grazed the nearer body on one side only
      continue;
    }
    if (!theirs.hasHit()) continue;
    ++hits;
    EXPECT_LT(theirs.m_hitPointWorld.distance(ours.m_hitPointWorld), 0.1f) << "ray " << i;
    // Bullet's normal near an edge is a blend; ours is the face's: a unit vector facing the ray.
    EXPECT_NEAR(ours.m_hitNormalWorld.length(), 1, 1e-4) << "ray " << i;
    EXPECT_LT(ours.m_hitNormalWorld.dot(to - from), 0) << "ray " << i;
  }
  EXPECT_LE(differ, 10) << "of 2000 rays";
  EXPECT_GT(hits, 400);  // most rays meet something, so the comparison means something
}

TEST(ExactRays, MeetTheSurfaceExactlyAndNothingFromInsideOrShortOfIt) {
  Log::SetEcho(false);
  World world;
  BodyDesc d;
  d.shape = ShapeDesc::Box({1, 2, 1}, {0, 1, 0});  // offset inside its body
  d.pose = {{0, 0, 0}, Quat::FromEulerDegrees({0, 45, 0})};
  world.CreateBody(d);
  d.shape = ShapeDesc::Capsule(0.5f, 2, {0, 1, 0});
  d.pose = {{10, 0, 0}, Quat::Identity()};
  world.CreateBody(d);
  btCollisionWorld& bullet = *world.Internals().world;
  bullet.updateAabbs();
  const float face = std::sqrt(2.0f);  // the turned box's corner along x lies at sqrt(2)
  struct Case {
    btVector3 from, to;
    bool hit;
    btVector3 point, normal;
  } cases[] = {
      {{0, 1, 0}, {5, 1, 0}, false, {}, {}},         // starts inside
      {{5, 1, 0}, {1.5f, 1, 0}, false, {}, {}},      // ends before the corner
      {{5, 3.5f, 0}, {-5, 3.5f, 0}, false, {}, {}},  // passes above the offset box
      {{5, 1, 5}, {-5, 1, -5}, true, {0.5f * face, 1, 0.5f * face}, btVector3(1, 0, 1).normalized()},
      {{0, 10, 0}, {0, -10, 0}, true, {0, 3, 0}, {0, 1, 0}},
      // A capsule 2 m tall of radius 0.5 standing at x = 10: its side, its top, just past its side.
      {{10, 1, 5}, {10, 1, -5}, true, {10, 1, 0.5f}, {0, 0, 1}},
      {{10, 9, 0}, {10, -9, 0}, true, {10, 2, 0}, {0, 1, 0}},
      {{10.6f, 1, 5}, {10.6f, 1, -5}, false, {}, {}},
      {{10, 1, 0.2f}, {10, 1, 5}, false, {}, {}},  // starts inside
  };
  for (const Case& c : cases) {
    btCollisionWorld::ClosestRayResultCallback ours(c.from, c.to);
    RayTest(bullet, c.from, c.to, ours);
    ASSERT_EQ(ours.hasHit(), c.hit) << c.from.x() << "," << c.from.y() << "," << c.from.z();
    if (!c.hit) continue;
    EXPECT_LT(ours.m_hitPointWorld.distance(c.point), 1e-4f);
    EXPECT_GT(ours.m_hitNormalWorld.dot(c.normal), 0.9999f);
  }
}

}  // namespace
}  // namespace phys
