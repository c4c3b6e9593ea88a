/*
 * Drives a physics world through its public calls and checks poses, velocities, ray hits and log
 * lines. A test creates bodies, changes them through their handles, advances the world in fixed
 * steps of 0.02 s and reads the state back. Several checks deliberately come before a step, to
 * show that a change such as a teleport or a frozen rotation takes effect at once. Expected
 * numbers follow from the step length, so changing it means working them out again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/log.h"
#include "platform/bullet/physics_world.h"
#include "tests/platform/bullet/test_scene.h"

namespace phys {
namespace {
using test::AddBox;
using test::AddFloor;
using test::AddSphere;
using test::StepTimes;

class Bodies : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }
  // The framework builds a new fixture for each test, so the world starts empty and body counts
  // start at 0.
  World world;
};

TEST_F(Bodies, FallingSphereComesToRestOnABox) {
  AddBox(world, {0, 0.5f, 0}, {2, 0.5f, 2});  // top at y = 1
  BodyId ball = AddSphere(world, {0, 5, 0}, 0.5f);
  StepTimes(world, 25);  // 0.5 s: still in the air, as free fall says
  // Free fall gives 5 - 1.226 = 3.774. Updating the speed before the position in each of 25 steps
  // drops the ball 9.81 * 0.0004 * 325 = 1.275 m instead, and the tolerance covers that gap.
  EXPECT_NEAR(world.GetPose(ball).position.y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  StepTimes(world, 200);
  // The box's top at 1 plus the ball's radius of 0.5.
  EXPECT_NEAR(world.GetPose(ball).position.y, 1.5f, 0.05f);
  EXPECT_LT(world.Velocity(ball).Length(), 0.05f);
}

TEST_F(Bodies, KinematicSwitchFreezesAndReleases) {
  AddFloor(world);
  BodyId box = AddBox(world, {0, 10, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
  StepTimes(world, 20);
  world.SetKinematic(box, true);
  EXPECT_TRUE(world.IsKinematic(box));
  float frozenAt = world.GetPose(box).position.y;
  StepTimes(world, 50);
  EXPECT_FLOAT_EQ(world.GetPose(box).position.y, frozenAt);
  world.SetKinematic(box, false);
  StepTimes(world, 5);
  // Even starting from rest, five steps of gravity drop it about 0.06 m, well past the 0.01 asked
  // for.
  EXPECT_LT(world.GetPose(box).position.y, frozenAt - 0.01f);
  StepTimes(world, 200);
  EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.05f);
}

TEST_F(Bodies, KinematicBodyPushesWhatItMovesInto) {
  BodyId pusher = AddBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
  BodyId ball = AddSphere(world, {1.6f, 0, 0}, 0.5f);
  world.SetUseGravity(ball, false);
  // The pusher's front face goes from x = 0.5 to 1.5 while the ball's near side starts at 1.1, so
  // they meet after about 12 of the 20 steps. The ball has to be driven on from 1.6.
  for (int i = 1; i <= 20; ++i) {
    world.MoveKinematic(pusher, {{0.05f * i, 0, 0}, Quat::Identity()});
    world.Step();
  }
  EXPECT_GT(world.GetPose(ball).position.x, 1.7f);
  // The speed comes from the distance between poses: 0.05 / 0.02 = 2.5 m/s. SetPose, by contrast,
  // leaves a kinematic body with no velocity.
  EXPECT_GT(world.Velocity(pusher).x, 2.0f);  // 0.05 m per 0.02 s step
}

// With an amount of 10 on 2 kg the expected speeds are 0.1, 0.2, 5 and 10 m/s: mass counts for
// Force and Impulse, step length for Force and Acceleration. A new world per case keeps the bodies
// from meeting.
TEST_F(Bodies, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    Vec3 amount;
    float expectedVx;  // after one 0.02 s step, for a 2 kg body
  } cases[] = {
      {ForceMode::Force, {10, 0, 0}, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, {10, 0, 0}, 10.0f * 0.02f},
      {ForceMode::Impulse, {10, 0, 0}, 10.0f / 2},
      {ForceMode::VelocityChange, {10, 0, 0}, 10.0f},
  };
  for (const Case& c : cases) {
    World w;
    BodyDesc d;
    d.shape = ShapeDesc::Sphere(0.5f);
    d.type = BodyType::Dynamic;
    d.mass = 2;
    d.useGravity = false;
    d.angularDrag = 0;
    BodyId b = w.CreateBody(d);
    w.AddForce(b, c.amount, c.mode);
    w.Step();
    EXPECT_NEAR(w.Velocity(b).x, c.expectedVx, 1e-4f) << int(c.mode);
    w.Step();  // forces last one step; impulses are not repeated
    EXPECT_NEAR(w.Velocity(b).x, c.expectedVx, 1e-4f) << int(c.mode);
  }
}

TEST_F(Bodies, ForceAtAPointAlsoTurnsTheBody) {
  BodyId b = AddSphere(world, {0, 0, 0}, 0.5f);
  world.SetUseGravity(b, false);
  // The push along z acts 1 m out along x, so the torque (1,0,0) x (0,0,10) = (0,-10,0) lies
  // wholly on the y axis. The checks below therefore want spin about y and none about x.
  world.AddForceAtPosition(b, {0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
  world.Step();
  EXPECT_GT(world.Velocity(b).z, 0);
  EXPECT_GT(std::abs(world.AngularVelocity(b).y), 1.0f);
  EXPECT_NEAR(world.AngularVelocity(b).x, 0, 1e-4f);
  world.SetFreezeRotation(b, true);
  // Freezing also clears the spin the body already had, without waiting for a step.
  EXPECT_EQ(world.AngularVelocity(b), Vec3{});
  Quat before = world.GetPose(b).rotation;
  world.AddForceAtPosition(b, {0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
  StepTimes(world, 10);
  EXPECT_LT(AngleDegrees(world.GetPose(b).rotation, before), 0.1f);
  EXPECT_NEAR(world.Velocity(b).z, 20, 1e-3f);  // it still moves: two impulses of 10 on 1 kg
}

TEST_F(Bodies, DragAndGravitySwitch) {
  BodyId b = AddSphere(world, {0, 0, 0}, 0.5f);
  world.SetUseGravity(b, false);
  world.SetDrag(b, 1.0f);
  world.SetVelocity(b, {10, 0, 0});
  StepTimes(world, 50);  // one second of drag 1: about a third is left
  // Each step divides the speed by 1 + 1 * 0.02, which leaves 10 / 1.02^50, or about 3.7 m/s.
  EXPECT_NEAR(world.Velocity(b).x, 10 * std::pow(1 / 1.02f, 50), 0.1f);
  EXPECT_NEAR(world.Velocity(b).y, 0, 1e-5f);
  world.SetUseGravity(b, true);
  world.SetDrag(b, 0);
  StepTimes(world, 50);
  // The vertical speed was still 0, so 50 steps of 0.02 s add one second of gravity.
  EXPECT_NEAR(world.Velocity(b).y, -9.81f, 0.05f);
}

TEST_F(Bodies, TeleportMovesAnyKindOfBody) {
  BodyId wall = AddBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  world.SetPose(wall, {{5, 0, 0}, Quat::Identity()});
  auto hit = world.RayCast({5, 5, 0}, {0, -1, 0});  // found at its new place before any step
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, wall);
  BodyId mover = AddBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
  world.SetPose(mover, {{0, 3, 0}, Quat::Identity()});
  world.Step();
  EXPECT_EQ(world.Velocity(mover), Vec3{});  // a jump, not a motion
}

TEST_F(Bodies, DisabledBodyLeavesTheWorldAndComesBack) {
  AddFloor(world);
  BodyId box = AddBox(world, {0, 3, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
  world.SetEnabled(box, false);
  StepTimes(world, 50);
  EXPECT_FLOAT_EQ(world.GetPose(box).position.y, 3);
  // A disabled body is invisible to rays too, so this one passes through the box's place and meets
  // the floor.
  auto hit = world.RayCast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NE(hit->body, box);
  world.SetEnabled(box, true);
  StepTimes(world, 150);
  EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.05f);
}

TEST_F(Bodies, StaleHandlesAreRefusedAndSlotsAreNotConfused) {
  BodyId first = AddBox(world, {}, {1, 1, 1});
  world.DestroyBody(first);
  BodyId second = AddBox(world, {}, {1, 1, 1});
  // The slot is reused, so the index alone cannot tell the two handles apart; validity must rest
  // on more than the index.
  EXPECT_EQ(first.index, second.index);
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_TRUE(world.IsValid(second));
  EXPECT_FALSE(world.IsValid(BodyId{}));
  world.SetPose(first, {{9, 9, 9}, Quat::Identity()});  // must not move `second`
  EXPECT_EQ(world.GetPose(second).position, Vec3{});
  EXPECT_TRUE(Log::CapturedContains("destroyed or unknown body"));
  EXPECT_EQ(world.BodyCount(), 1u);
}

TEST_F(Bodies, IgnoredPairsPassThroughUntilOneIsGone) {
  BodyId a = AddBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
  // The centres are 0.5 m apart and the boxes 1 m wide, so they overlap by half. Without the
  // ignore rule the contact would push them apart.
  BodyId b = AddBox(world, {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
  for (BodyId id : {a, b}) world.SetUseGravity(id, false);
  world.SetIgnoreCollision(a, b, true);
  StepTimes(world, 20);
  EXPECT_EQ(world.GetPose(a).position, Vec3{});  // overlapping, yet nothing pushed
  world.DestroyBody(b);
  // Taking over b's slot shows that the rule ended with b. If it stayed tied to the slot, this box
  // would be ignored as well.
  BodyId c = AddBox(world, {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);  // b's slot again
  world.SetUseGravity(c, false);
  StepTimes(world, 20);
  EXPECT_LT(world.GetPose(a).position.x, -0.1f);  // the newcomer is not ignored
}

TEST_F(Bodies, UnusableShapesAreRefusedWithAReason) {
  // The first mesh has two indices where a triangle takes three; the second has vertices 0 to 2,
  // so index 3 is one past the end.
  struct Case {
    ShapeDesc shape;
    const char* reason;
  } cases[] = {
      {ShapeDesc::Box({1, 0, 1}), "half extents"},
      {ShapeDesc::Sphere(-1), "radius"},
      {ShapeDesc::Capsule(0.5f, std::nanf("")), "height"},
      {ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}), "whole number of triangles"},
      {ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}), "index 3"},
  };
  for (const Case& c : cases) {
    BodyDesc d;
    d.shape = c.shape;
    EXPECT_TRUE(world.CreateBody(d).IsNull()) << c.reason;
    // The log is not cleared between cases, so a new case needs a reason that no earlier one logs.
    EXPECT_TRUE(Log::CapturedContains(c.reason)) << c.reason;
  }
  EXPECT_EQ(world.BodyCount(), 0u);
}

// What a step moved: the dynamic bodies awake in it, whatever kind they were made as.
TEST_F(Bodies, AStepReportsTheDynamicBodiesItMovedAsTheirKindsChange) {
  BodyId falling = AddBox(world, {0, 10, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
  BodyId carried = AddBox(world, {5, 10, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
  auto moved = [&] {
    world.Step();
    auto span = world.MovedBodies();
    // Copies the handles out, so the list does not depend on the world's own storage after later
    // steps.
    return std::vector<BodyId>(span.begin(), span.end());
  };
  EXPECT_EQ(moved(), std::vector<BodyId>{falling});
  world.SetKinematic(falling, true);
  world.SetKinematic(carried, false);
  EXPECT_EQ(moved(), std::vector<BodyId>{carried});
  world.SetEnabled(carried, false);
  EXPECT_TRUE(moved().empty());
  world.SetEnabled(carried, true);
  world.SetKinematic(falling, false);
  // Both are dynamic and enabled again. Only the number is checked, which leaves their order open.
  EXPECT_EQ(moved().size(), 2u);
}

// Bodies of one size share a shape: changing or destroying one leaves the others as they were.
TEST_F(Bodies, BodiesOfOneSizeKeepTheirOwnSizeWhenOneChanges) {
  auto capsuleAt = [&](float x) {
    BodyDesc d;
    d.shape = ShapeDesc::Capsule(0.4f, 1.8f, {0, 0.9f, 0});
    d.type = BodyType::Kinematic;
    d.pose.position = {x, 0, 0};
    return world.CreateBody(d);
  };
  BodyId a = capsuleAt(0), c = capsuleAt(10);
  capsuleAt(5);
  ASSERT_TRUE(world.SetShape(a, ShapeDesc::Capsule(1.0f, 1.8f, {0, 0.9f, 0})));
  world.DestroyBody(c);
  StepTimes(world, 1);
  // A ray along z at height 0.9 m (the capsules' middle), from 5 m in front: where it meets each.
  auto frontAt = [&](float x) {
    auto hit = world.RayCast({x, 0.9f, -5}, {0, 0, 1}, 10);
    // 99 stands for a miss; a real hit lies between z = -5 and 5, the ends of the ray.
    return hit ? hit->point.z : 99.0f;
  };
  EXPECT_NEAR(frontAt(0), -1.0f, 1e-3f);  // the one made wider
  EXPECT_NEAR(frontAt(5), -0.4f, 1e-3f);  // its twin, as it was made
  EXPECT_EQ(frontAt(10), 99.0f);          // destroyed: nothing there
  // The ray runs 0.7 m beside the twin's axis: outside its radius of 0.4, but inside the 1.0 given
  // to the other capsule.
  EXPECT_EQ(frontAt(5.7f), 99.0f);        // the twin did not grow
}

TEST_F(Bodies, MeshBodiesStayStillAndCannotBeDynamic) {
  BodyDesc d;
  d.shape = ShapeDesc::Mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  d.type = BodyType::Dynamic;
  BodyId ground = world.CreateBody(d);
  // The mesh was asked for as dynamic but is made kinematic, and the request below to release it
  // changes nothing.
  EXPECT_EQ(world.Type(ground), BodyType::Kinematic);
  world.SetKinematic(ground, false);
  EXPECT_TRUE(world.IsKinematic(ground));
  BodyId ball = AddSphere(world, {0, 2, 0}, 0.5f);
  StepTimes(world, 150);
  EXPECT_NEAR(world.GetPose(ball).position.y, 0.5f, 0.05f);
}

// Runs a small pile-up and returns every body's final pose, bit for bit.
std::vector<Pose> RunPile() {
  World w;
  AddFloor(w);
  std::vector<BodyId> bodies;
  for (int i = 0; i < 20; ++i) {
    BodyDesc d;
    d.shape = i % 2 ? ShapeDesc::Sphere(0.4f) : ShapeDesc::Box({0.4f, 0.3f, 0.5f});
    d.type = BodyType::Dynamic;
    // Staggers the bodies sideways and turns them so that they topple against one another. For i =
    // 4 the position is (0.3, 4.6, 0).
    d.pose = {{0.3f * (i % 3), 1.0f + i * 0.9f, 0.2f * (i % 4)},
              Quat::FromEulerDegrees({i * 7.0f, i * 13.0f, 0})};
    bodies.push_back(w.CreateBody(d));
  }
  StepTimes(w, 200);
  std::vector<Pose> poses;
  for (BodyId b : bodies) poses.push_back(w.GetPose(b));
  return poses;
}

TEST_F(Bodies, SameInputsGiveTheSameResults) {
  std::vector<Pose> a = RunPile(), b = RunPile();
  ASSERT_EQ(a.size(), b.size());
  // Comparing raw bytes catches even a last-bit difference, or 0 against -0. Padding inside Pose
  // would break this, and the size check above keeps the read within both arrays.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Pose)), 0);
}

}  // namespace
}  // namespace phys
