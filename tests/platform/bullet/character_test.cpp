/*
 * Checks how a character moves against floors, walls, slopes, steps and ceilings. Most tests use a
 * walker that asks whether it is grounded, picks a fall speed from the answer, moves the character
 * and then steps the world. The others call the move directly to test one large or tiny
 * displacement. Positions are body centres, while the checks speak of the feet, 1 m lower.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/bullet/physics_world.h"
#include "tests/platform/bullet/test_scene.h"

namespace phys {
namespace {
using test::AddBox;
using test::AddFloor;

// Turns speeds into the distance moved per step, so it must equal the world's own step length.
constexpr float kStep = 0.02f;

// A character with the feet at `feet`, moved as a game would: walking speed plus gravity.
struct Walker {
  Walker(World& world, Vec3 feet, float stepOffset = 0.3f) : w(world) {
    CharacterDesc d;
    d.settings.height = 2;
    d.settings.radius = 0.5f;
    d.settings.stepOffset = stepOffset;
    // The centre is half the height of 2 above the feet. Feet() takes off the same 1 m, so a new
    // height means changing both.
    d.position = feet + Vec3{0, 1, 0};
    id = w.CreateCharacter(d);
  }
  Vec3 Feet() const { return w.GetPose(id).position - Vec3{0, 1, 0}; }
  // Walks at `velocity` (m/s, horizontal) for `steps` fixed steps; returns what it touched.
  uint8_t Walk(Vec3 velocity, int steps) {
    uint8_t touched = 0;
    for (int i = 0; i < steps; ++i) {
      // On the ground a steady -1 m/s presses the character down 0.02 m per step, which keeps the
      // contact. In the air the speed grows by about 0.196 m/s each step.
      fallSpeed = w.IsGrounded(id) ? -1.0f : fallSpeed - 9.81f * kStep;
      // Gathers the flags of all steps, so a touch in a single step still shows in the result.
      touched |= w.MoveCharacter(id, Vec3{velocity.x, fallSpeed, velocity.z} * kStep);
      w.Step();
    }
    return touched;
  }
  World& w;
  BodyId id;
  float fallSpeed = 0;
};

class Character : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }
  World world;
};

TEST_F(Character, LandsAndSlidesAlongAWall) {
  AddFloor(world);
  AddBox(world, {1.5f, 1, 0}, {0.5f, 1, 20});  // wall face at x = 1
  Walker c(world, {0, 0.5f, 0});
  c.Walk({}, 40);
  EXPECT_TRUE(world.IsGrounded(c.id));
  EXPECT_NEAR(c.Feet().y, 0, 0.03f);
  // One second at 3 m/s on both axes. The wall stops x at 1 - 0.5 = 0.5, while z goes the full 3
  // m.
  uint8_t touched = c.Walk({3, 0, 3}, 50);  // diagonally into the wall
  EXPECT_TRUE(touched & kTouchedSides);
  EXPECT_NEAR(c.Feet().x, 0.5f, 0.03f);  // against the wall, not in it
  EXPECT_NEAR(c.Feet().z, 3.0f, 0.1f);   // the along-the-wall part is kept in full
  EXPECT_NEAR(c.Feet().y, 0, 0.03f);
  EXPECT_TRUE(world.IsGrounded(c.id));
}

TEST_F(Character, StandsOnAGentleSlopeAndSlidesOffASteepOne) {
  struct Case {
    float degrees;
    bool stands;
  } cases[] = {{30, true}, {60, false}};
  for (const Case& c : cases) {
    World w;
    BodyDesc slope;
    slope.shape = ShapeDesc::Box({10, 0.5f, 10});
    slope.pose.rotation = Quat::FromEulerDegrees({0, 0, c.degrees});
    slope.pose.position = slope.pose.rotation * Vec3{0, -0.5f, 0};  // top face through the origin
    w.CreateBody(slope);
    Walker ch(w, {0, 2, 0});
    // Gives the character 1.2 s to land, so the drift measured afterwards holds only sliding and
    // not the fall.
    ch.Walk({}, 60);
    Vec3 landed = ch.Feet();
    ch.Walk({}, 100);
    float drift = (ch.Feet() - landed).Length();
    if (c.stands) {
      EXPECT_LT(drift, 0.02f) << c.degrees;
      EXPECT_TRUE(w.IsGrounded(ch.id)) << c.degrees;
    } else {
      EXPECT_GT(drift, 1.0f) << c.degrees;
      EXPECT_FALSE(w.IsGrounded(ch.id)) << c.degrees;
    }
  }
}

TEST_F(Character, ClimbsStepsUpToItsStepOffset) {
  struct Case {
    float stepHeight;
    bool climbs;
  } cases[] = {{0.25f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    World w;
    AddFloor(w);
    AddBox(w, {3, c.stepHeight / 2, 0}, {1, c.stepHeight / 2, 5});  // from x = 2 to 4
    Walker ch(w, {0, 0.05f, 0}, 0.3f);
    ch.Walk({}, 10);
    // The low step lies within the 0.3 m offset, so the walk ends on it near x = 3. The high one
    // stops the character a radius short of its face, at 2 - 0.5 = 1.5.
    ch.Walk({2, 0, 0}, 75);  // 3 m towards and onto the step
    if (c.climbs) {
      EXPECT_NEAR(ch.Feet().y, c.stepHeight, 0.03f) << c.stepHeight;
      EXPECT_GT(ch.Feet().x, 2.5f) << c.stepHeight;
    } else {
      EXPECT_NEAR(ch.Feet().y, 0, 0.03f) << c.stepHeight;
      EXPECT_NEAR(ch.Feet().x, 1.5f, 0.03f) << c.stepHeight;
    }
  }
}

TEST_F(Character, LongMovesDoNotTunnelAndCeilingsStopRises) {
  AddFloor(world);
  AddBox(world, {5.5f, 2, 0}, {0.5f, 2, 5});   // a wall 5 m away
  AddBox(world, {0, 3.5f, -5}, {2, 0.5f, 2});  // a ceiling 3 m over (0, -5)
  Walker c(world, {0, 0.01f, 0});
  // A single move of 20 m, far longer than the wall is thick: checking only the end point would
  // miss the wall.
  world.MoveCharacter(c.id, {20, -0.02f, 0});
  EXPECT_NEAR(c.Feet().x, 4.5f, 0.03f);
  // The feet start at 0.02 and the head at 2.02, so only 0.98 of the 5 m fit below the ceiling at
  // 3.
  world.SetPose(c.id, {{0, 1.02f, -5}, Quat::Identity()});
  uint8_t touched = world.MoveCharacter(c.id, {0, 5, 0});
  EXPECT_TRUE(touched & kTouchedAbove);
  EXPECT_NEAR(c.Feet().y, 1.0f, 0.03f);  // head at the ceiling's underside
}

TEST_F(Character, IsPushedOutOfABodyThatMovedIntoIt) {
  AddFloor(world);
  Walker c(world, {0, 0.01f, 0});
  AddBox(world, {0.8f, 1, 0}, {0.5f, 1, 0.5f}, BodyType::Kinematic);  // 0.2 m deep in it
  // The move has no sideways part, so any change in x comes from being pushed out of the box,
  // about 0.2 m.
  world.MoveCharacter(c.id, {0, -0.02f, 0});
  EXPECT_LT(c.Feet().x, -0.19f);
  EXPECT_NEAR(c.Feet().y, 0, 0.03f);
}

TEST_F(Character, KnowsTheGroundUnderItBeforeItsFirstMoveAndAfterBeingPlaced) {
  AddFloor(world);
  BodyDesc slope;  // 60 degrees, too steep to stand on, away at x = 20
  slope.shape = ShapeDesc::Box({5, 0.5f, 5});
  slope.pose.rotation = Quat::FromEulerDegrees({0, 0, 60});
  slope.pose.position = Vec3{20, 5, 0} + slope.pose.rotation * Vec3{0, -0.5f, 0};
  world.CreateBody(slope);
  // Feet 0.02 m above the floor or 0.05 m inside it still count as standing; 1 m up does not, nor
  // does resting just over the steep slope.
  struct Case {
    Vec3 feet;
    bool grounded;
  } cases[] = {{{0, 0, 0}, true},
               {{0, 0.02f, 0}, true},
               {{0, -0.05f, 0}, true},
               {{0, 1, 0}, false},
               {{20, 5.01f, 0}, false}};
  for (const Case& c : cases) {
    Walker fresh(world, c.feet);
    EXPECT_EQ(world.IsGrounded(fresh.id), c.grounded) << c.feet.x << " " << c.feet.y;
    // Removed so that the next character, placed at nearly the same spot, does not overlap this
    // one.
    world.DestroyBody(fresh.id);
  }
  Walker c(world, {0, 0, 0});
  c.Walk({}, 5);
  ASSERT_TRUE(world.IsGrounded(c.id));
  world.SetPose(c.id, {{0, 4, 0}, Quat::Identity()});  // lifted into the air: no longer standing
  EXPECT_FALSE(world.IsGrounded(c.id));
}

TEST_F(Character, RefusesBadSettingsAndNonCharacters) {
  CharacterDesc d;
  d.settings.radius = 0;
  EXPECT_TRUE(world.CreateCharacter(d).IsNull());
  EXPECT_TRUE(Log::CapturedContains("radius above 0"));
  BodyId box = AddBox(world, {}, {1, 1, 1});
  // A plain body is refused: the move reports no touch, leaves the box in place and logs why.
  EXPECT_EQ(world.MoveCharacter(box, {1, 0, 0}), kTouchedNothing);
  EXPECT_EQ(world.GetPose(box).position, Vec3{});
  EXPECT_TRUE(Log::CapturedContains("not a character"));
}

}  // namespace
}  // namespace phys
