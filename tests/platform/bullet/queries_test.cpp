/*
 * Checks ray casts, line casts and sphere overlaps against three static boxes standing in a row
 * along +x. The fixture builds the row afresh for each test, and the queries run straight after
 * the bodies are added, with no step of the world in between. Expected distances come from the
 * near faces, a box's centre minus its half extent. The log is cleared before each test, so a
 * message found in it was left by that test's own queries.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/bullet/physics_world.h"
#include "tests/platform/bullet/test_scene.h"

namespace phys {
namespace {
using test::AddBox;

class Queries : public ::testing::Test {
 public:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
    // Along +x from the origin: a trigger at 3 m (layer 0), a wall at 6 m (layer 1), and a
    // far wall at 500 m (layer 2), each 1 m thick.
    trigger = AddBox(world, {3.5f, 0, 0}, {0.5f, 2, 2}, BodyType::Static, true, 0);
    wall = AddBox(world, {6.5f, 0, 0}, {0.5f, 2, 2}, BodyType::Static, false, 1);
    farWall = AddBox(world, {500.5f, 0, 0}, {0.5f, 2, 2}, BodyType::Static, false, 2);
  }
  World world;
  BodyId trigger, wall, farWall;
};

TEST_F(Queries, RayCastFollowsLayerMaskTriggerOptionAndDistance) {
  struct Case {
    const char* name;
    float maxDistance;
    uint32_t mask;
    TriggerHits triggers;
    BodyId Queries::*expected;  // null member: no hit
    float distance;
  } cases[] = {
      {"everything", kUnlimited, kAllLayers, TriggerHits::Include, &Queries::trigger, 3},
      {"triggers ignored", kUnlimited, kAllLayers, TriggerHits::Ignore, &Queries::wall, 6},
      {"wall's layer masked out", kUnlimited, ~0b011u, TriggerHits::Include, &Queries::farWall, 500},
      {"only the trigger's layer, ignored", kUnlimited, 0b001u, TriggerHits::Ignore, nullptr, 0},
      {"too short", 2.5f, kAllLayers, TriggerHits::Include, nullptr, 0},
      {"just long enough", 6.01f, kAllLayers, TriggerHits::Ignore, &Queries::wall, 6},
  };
  for (const Case& c : cases) {
    // The direction has length 2, yet the trigger's near face at 3.5 - 0.5 = 3 must read as
    // distance 3, not 1.5: distances are in metres, not in multiples of the direction.
    auto hit = world.RayCast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit) << c.name;
      continue;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->body, this->*c.expected) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 0.01f) << c.name;
    EXPECT_NEAR(hit->point.x, c.distance, 0.01f) << c.name;
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f) << c.name;
  }
}

TEST_F(Queries, LineCastIsBlockedByAWallBetweenItsEnds) {
  // The line climbs to y = 1 over 5 m, so it meets the wall's face at x = 6 with y = 0.2, well
  // below the wall's top at 2.
  auto blocked = world.LineCast({5, 0, 0}, {10, 1, 0});
  ASSERT_TRUE(blocked);
  EXPECT_EQ(blocked->body, wall);
  EXPECT_FALSE(world.LineCast({5, 0, 0}, {5.9f, 0, 0}));  // stops short of the wall
  EXPECT_FALSE(world.LineCast({5, 3, 0}, {10, 3, 0}));    // passes over it
  EXPECT_FALSE(world.LineCast({5, 0, 0}, {5, 0, 0}));     // a point
}

TEST_F(Queries, OverlapSphereListsEachBodyOnce) {
  std::vector<BodyId> found;
  // The trigger ends at x = 4 and the wall begins at x = 6, each 1 m from the centre: a radius of
  // 1.6 reaches both, 0.9 neither.
  EXPECT_EQ(world.OverlapSphere({5, 0, 0}, 1.6f, found), 2u);
  EXPECT_EQ(found, (std::vector<BodyId>{trigger, wall}));
  EXPECT_EQ(world.OverlapSphere({5, 0, 0}, 1.6f, found, kAllLayers, TriggerHits::Ignore), 1u);
  EXPECT_EQ(found, (std::vector<BodyId>{wall}));
  EXPECT_EQ(world.OverlapSphere({5, 0, 0}, 1.6f, found, ~0b10u, TriggerHits::Ignore), 0u);
  EXPECT_EQ(world.OverlapSphere({5, 0, 0}, 0.9f, found), 0u);  // between the two, touching neither
}

TEST_F(Queries, BadQueriesAnswerNothing) {
  // Starts with an entry in it, so the check for an empty list shows that a refused overlap still
  // clears its output.
  std::vector<BodyId> found{wall};
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {1, 0, 0}, -1));
  EXPECT_FALSE(world.RayCast({std::nanf(""), 0, 0}, {1, 0, 0}));
  EXPECT_EQ(world.OverlapSphere({5, 0, 0}, 0, found), 0u);
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(Log::CapturedContains("direction that is not zero"));
}

}  // namespace
}  // namespace phys
