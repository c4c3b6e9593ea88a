/*
 * Bakes small scenes and checks what the mesh answers about them: paths, reachability, nearest
 * points, and the refusal of bad bake input. The path tests check the status first, then measure
 * the corners with two helpers, one that detects a segment crossing a rectangle and one that adds
 * up the length. The last test compares a bake on one thread with a bake on eight, byte for byte.
 */
#include "platform/recast/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/recast/nav_scenes.h"

namespace {

using navtest::Bake;

// Whether the segment a-b passes through the rectangle [minX, maxX] x [minZ, maxZ] (slab test).
bool SegmentCrossesRect(Vec3 a, Vec3 b, float minX, float maxX, float minZ, float maxZ) {
  // The part of the segment still inside the slabs checked so far, as fractions of the way from a
  // to b.
  float t0 = 0, t1 = 1;
  float d[2] = {b.x - a.x, b.z - a.z}, p[2] = {a.x, a.z}, lo[2] = {minX, minZ}, hi[2] = {maxX, maxZ};
  for (int k = 0; k < 2; ++k) {
    // The segment runs parallel to this slab, so dividing by d[k] is no use: it is either between
    // the two sides all along or outside all along.
    if (std::fabs(d[k]) < 1e-9f) {
      if (p[k] < lo[k] || p[k] > hi[k]) return false;
      continue;
    }
    // Where the segment enters and leaves the slab. From z = -8 to 8 with the slab -0.5..0.5, u0 =
    // 7.5 / 16 = 0.469 and u1 = 8.5 / 16 = 0.531.
    float u0 = (lo[k] - p[k]) / d[k], u1 = (hi[k] - p[k]) / d[k];
    // A segment running toward smaller values meets the high side first, which gives the two in
    // reverse order.
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    // The slabs are crossed at separate times, so the segment misses the rectangle. Equality
    // passes, so touching a corner counts as crossing.
    if (t0 > t1) return false;
  }
  return true;
}

// Gives 0 for a path with fewer than two corners.
float Length(const NavPath& path) {
  float total = 0;
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    total += Distance(path.corners[i - 1], path.corners[i]);
  return total;
}

TEST(NavMesh, PathAroundAWallIsCompleteAndGoesAroundIt) {
  auto mesh = Bake(navtest::GroundWithWall());
  NavPath path;
  ASSERT_EQ(mesh->FindPath({0, 0, -8}, {0, 0, 8}, path), NavPathStatus::Complete);
  // The straight line between the two points crosses the wall, so at least one corner must lie
  // between start and end.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().z, -8, 0.01f);
  EXPECT_NEAR(path.corners.back().z, 8, 0.01f);
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    EXPECT_FALSE(SegmentCrossesRect(path.corners[i - 1], path.corners[i], -10, 10, -0.5f, 0.5f))
        << "segment " << i;
  }
  // Around an end of the wall: at least out to x = 10 and back, keeping the agent's clearance.
  EXPECT_GT(Length(path), 2 * std::hypot(10.0f, 8.0f));
  for (const Vec3& c : path.corners) EXPECT_NEAR(c.y, 0, 0.3f);
}

TEST(NavMesh, UnreachableOrOffMeshTargetsAreNotComplete) {
  auto mesh = Bake(navtest::GroundWithClosedRoom());
  struct Case {
    const char* name;
    Vec3 from, to;
    NavPathStatus expected;
  } cases[] = {
      {"inside the closed room", {-5, 0, -5}, {11, 0, 11}, NavPathStatus::Partial},
      {"from inside the room out", {11, 0, 11}, {-5, 0, -5}, NavPathStatus::Partial},
      {"target far off the mesh", {-5, 0, -5}, {500, 0, 500}, NavPathStatus::Invalid},
      {"start far above the mesh", {-5, 50, -5}, {0, 0, 0}, NavPathStatus::Invalid},
      {"plain open ground", {-5, 0, -5}, {5, 0, -15}, NavPathStatus::Complete},
  };
  NavPath path;
  // All cases share one path, so the Invalid case that follows two partial ones also shows that
  // FindPath clears the corners left from before.
  for (const Case& c : cases) {
    EXPECT_EQ(mesh->FindPath(c.from, c.to, path), c.expected) << c.name;
    EXPECT_EQ(path.status, c.expected) << c.name;
    EXPECT_EQ(path.corners.empty(), c.expected == NavPathStatus::Invalid) << c.name;
    EXPECT_EQ(mesh->IsReachable(c.from, c.to), c.expected == NavPathStatus::Complete) << c.name;
  }
  // A partial path toward the room stops outside its walls, as near the room as the mesh allows.
  mesh->FindPath({-5, 0, -5}, {11, 0, 11}, path);
  Vec3 end = path.corners.back();
  // The outer faces of the room's walls are at 7 and 15 on both axes, 4 m from its centre. The
  // wall corners are 5.7 m away, so the 8 m limit below leaves room for the agent's clearance.
  bool insideWalls = end.x > 7 && end.x < 15 && end.z > 7 && end.z < 15;
  EXPECT_FALSE(insideWalls) << end.x << "," << end.z;
  EXPECT_LT(Distance(end, {11, 0, 11}), 8.0f);
}

TEST(NavMesh, NearestPointSnapsToTheSurfaceOrFindsNothing) {
  auto mesh = Bake(navtest::GroundWithWall());
  std::optional<Vec3> above = mesh->NearestPoint({3, 1.2f, -6});
  ASSERT_TRUE(above);
  EXPECT_NEAR(above->x, 3, 0.01f);
  EXPECT_NEAR(above->y, 0, 0.3f);
  EXPECT_NEAR(above->z, -6, 0.01f);
  // Against the wall, inside the agents' clearance: moved out to walkable ground beside it.
  std::optional<Vec3> atWall = mesh->NearestPoint({0, 0, -0.6f});
  ASSERT_TRUE(atWall);
  // The wall's face is at z = -0.5 and the query only 0.1 m from it; the answer must be more than
  // 0.4 m clear.
  EXPECT_LT(atWall->z, -0.9f);
  EXPECT_FALSE(mesh->NearestPoint({0, 40, 0}));
  EXPECT_FALSE(mesh->NearestPoint({100, 0, 0}));
}

TEST(NavMesh, BakeRejectsBadGeometryAndSettings) {
  NavGeometry good = navtest::OpenGround();
  std::vector<Vec3> nanVertices = good.vertices;
  nanVertices[1].y = std::numeric_limits<float>::quiet_NaN();
  std::vector<int> outOfRange = good.triangles;
  // The ground has four vertices, numbered 0 to 3, so 4 is the smallest index that is out of
  // range.
  outOfRange[4] = 4;
  std::vector<int> ragged = good.triangles;
  ragged.pop_back();
  // 60,000 by 60,000 tiles of 0.8 m: a count that wraps in 32 bits to one the grid seems to fit.
  NavGeometry vast;
  // 48,000 m / 0.8 m is 60,000 tiles a side, 3.6 billion in all. As a signed 32-bit number that is
  // -694,967,296, which a plain upper limit would let pass.
  vast.AddGround(-24000, -24000, 24000, 24000);
  // Starts from the default settings and changes only what the case names, so nothing else can
  // cause the refusal.
  auto with = [](auto change) {
    NavBakeSettings s;
    change(s);
    return s;
  };
  struct Case {
    const char* name;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    NavBakeSettings settings;
    const char* message;
  } cases[] = {
      {"no geometry", {}, {}, {}, "no geometry"},
      {"non-finite vertex", nanVertices, good.triangles, {}, "finite"},
      {"index out of range", good.vertices, outOfRange, {}, "outside the 4 vertices"},
      {"ragged indices", good.vertices, ragged, {}, "multiple of three"},
      {"zero cell size", good.vertices, good.triangles, with([](auto& s) { s.cellSize = 0; }), "cell size"},
      {"vertical slope", good.vertices, good.triangles, with([](auto& s) { s.agentSlope = 95; }), "slope"},
      {"tiny tiles", good.vertices, good.triangles, with([](auto& s) { s.tileSize = 4; }), "tile size"},
      {"tiles beyond count", vast.vertices, vast.triangles, with([](auto& s) {
         s.cellSize = 0.05f;
         s.tileSize = 16;
       }),
       "more than 16384"},
      {"NaN radius", good.vertices, good.triangles,
       with([](auto& s) { s.agentRadius = std::numeric_limits<float>::quiet_NaN(); }), "radius"},
  };
  for (const Case& c : cases) {
    NavMeshResult result = NavMesh::Bake(c.vertices, c.triangles, c.settings);
    EXPECT_FALSE(result) << c.name;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << c.name << ": " << result.error;
  }
}

TEST(NavMesh, TiledBakeJoinsTilesAndIsTheSameOnAnyNumberOfThreads) {
  NavGeometry g;
  g.AddGround(-60, -60, 60, 60);
  // The boxes stand on the ground at x = -40 to 40, and the middle one sits on the diagonal that
  // the path below has to cover.
  for (int i = -2; i <= 2; ++i) g.AddBox({i * 20.0f, 2, i * 13.0f}, {4, 2, 4});
  NavBakeSettings settings;
  settings.tileSize = 32;
  settings.workerThreads = 1;
  auto single = Bake(g, settings);
  settings.workerThreads = 8;
  auto parallel = Bake(g, settings);
  EXPECT_GT(single->TileCount(), 100);
  // Tiles must be stored in an order that does not depend on which thread finishes first, and the
  // differing worker count must not show in the bytes.
  EXPECT_EQ(single->ToBytes(), parallel->ToBytes());
  NavPath path;
  EXPECT_EQ(parallel->FindPath({-55, 0, -55}, {55, 0, 55}, path), NavPathStatus::Complete);
  // The straight distance is 155.6 m, so the path may be at most about 171 m: enough to step round
  // the boxes, not enough for a detour caused by tiles that failed to join.
  EXPECT_LT(Length(path), 1.1f * std::hypot(110.0f, 110.0f));
}

}  // namespace
