#include "platform/recast/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/log.h"
#include "tests/platform/recast/nav_scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60;

float Flat(Vec3 v) { return std::hypot(v.x, v.z); }

class NavCrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }
  void Run(NavCrowd& crowd, float seconds) {
    for (int i = 0; i < static_cast<int>(std::round(seconds / kFrame)); ++i) crowd.Update(kFrame);
  }
};

TEST_F(NavCrowdTest, AgentReachesItsDestinationAndRestsAtTheStoppingDistance) {
  auto mesh = navtest::Bake(navtest::GroundWithWall());
  for (float stopping : {0.0f, 2.0f, 5.0f}) {
    NavCrowd crowd(*mesh, 4);
    NavAgentSettings settings;
    settings.stoppingDistance = stopping;
    NavAgentHandle agent = crowd.Add({-3, 0, -12}, settings);
    const Vec3 goal{3, 0, 12};
    ASSERT_TRUE(crowd.SetDestination(agent, goal));
    EXPECT_NEAR(Distance(crowd.Destination(agent), goal), 0, 0.3f);
    Run(crowd, 20);
    // The path runs around the wall, so the rest point is measured along the path.
    EXPECT_NEAR(crowd.RemainingDistance(agent), stopping, 0.35f) << stopping;
    EXPECT_LT(Flat(crowd.Velocity(agent)), 0.05f) << stopping;
    EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Complete);
    EXPECT_NEAR(crowd.Position(agent).y, 0, 0.3f);
  }
}

TEST_F(NavCrowdTest, StopHaltsAtOnceAndResumeGoesOn) {
  auto mesh = navtest::Bake(navtest::OpenGround());
  NavCrowd crowd(*mesh, 4);
  NavAgentHandle agent = crowd.Add({-15, 0, 0}, {});
  crowd.SetDestination(agent, {15, 0, 0});
  Run(crowd, 2);
  ASSERT_GT(Flat(crowd.Velocity(agent)), 3.0f);

  crowd.Stop(agent);
  EXPECT_TRUE(crowd.IsStopped(agent));
  EXPECT_EQ(Flat(crowd.Velocity(agent)), 0);
  Vec3 held = crowd.Position(agent);
  Run(crowd, 1);
  EXPECT_EQ(crowd.Position(agent), held);
  EXPECT_EQ(Flat(crowd.Velocity(agent)), 0);
  EXPECT_NEAR(Distance(crowd.Destination(agent), {15, 0, 0}), 0, 0.3f);

  crowd.Resume(agent);
  Run(crowd, 0.25f);
  EXPECT_GT(crowd.Position(agent).x, held.x);
  Run(crowd, 10);
  EXPECT_LT(Distance(crowd.Position(agent), {15, 0, 0}), 0.3f);
}

// An agent chasing a target that walks along the far side of a wall, its destination renewed
// every frame as a chasing enemy does: it keeps moving, never reverses, rounds the wall and closes in.
TEST_F(NavCrowdTest, DestinationRenewedEveryFrameFollowsAMovingTargetSmoothly) {
  auto mesh = navtest::Bake(navtest::GroundWithWall());
  NavCrowd crowd(*mesh, 4);
  NavAgentHandle agent = crowd.Add({-4, 0, -6}, {});
  Vec3 target{-8, 0, 6};
  Vec3 previousVelocity;
  int pendingFrames = 0;
  float worstTurn = 0;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    float t = frame * kFrame;
    target = {-8 + 1.5f * t, 0, 6};  // 1.5 m/s along the wall's far side, x = -8..10
    ASSERT_TRUE(crowd.SetDestination(agent, target));
    pendingFrames += crowd.PathPending(agent);
    crowd.Update(kFrame);
    Vec3 velocity = crowd.Velocity(agent);
    if (frame > 30 && Distance(crowd.Position(agent), target) > 2) {
      ASSERT_GT(Flat(velocity), 1.0f) << "stalled at frame " << frame;
      float cosine = Dot(velocity, previousVelocity) / (Flat(velocity) * Flat(previousVelocity));
      worstTurn = std::max(worstTurn, std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg);
    }
    previousVelocity = velocity;
  }
  EXPECT_LT(worstTurn, 20.0f) << "degrees turned in one frame";
  EXPECT_LT(pendingFrames, 10);
  EXPECT_LT(Distance(crowd.Position(agent), target), 2.5f);
  EXPECT_GT(crowd.Position(agent).z, 0.5f);  // came round the wall
}

TEST_F(NavCrowdTest, AgentOffTheMeshReportsItAndStandsStillUntilWarped) {
  auto mesh = navtest::Bake(navtest::OpenGround());
  NavCrowd crowd(*mesh, 4);
  NavAgentHandle agent = crowd.Add({300, 0, 300}, {});
  ASSERT_FALSE(agent.IsNull());
  EXPECT_FALSE(crowd.IsOnMesh(agent));
  EXPECT_TRUE(Log::CapturedContains("off the navigation mesh"));
  EXPECT_FALSE(crowd.SetDestination(agent, {0, 0, 0}));
  EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Invalid);
  NavPath scratch;
  EXPECT_FALSE(crowd.HasCompletePath(agent, {0, 0, 0}, scratch));
  Log::ClearCaptured();
  Run(crowd, 1);
  EXPECT_EQ(crowd.Position(agent), (Vec3{300, 0, 300}));
  EXPECT_EQ(crowd.RemainingDistance(agent), 0);
  EXPECT_FALSE(Log::CapturedContains("off the navigation mesh")) << "reported once, not every frame";

  crowd.Warp(agent, {-10, 0.5f, -10});
  EXPECT_TRUE(crowd.IsOnMesh(agent));
  EXPECT_NEAR(crowd.Position(agent).y, 0, 0.3f);
  ASSERT_TRUE(crowd.SetDestination(agent, {10, 0, -10}));
  Run(crowd, 10);
  EXPECT_LT(Distance(crowd.Position(agent), {10, 0, -10}), 0.3f);
}

TEST_F(NavCrowdTest, CompletePathTestAndTargetsOffTheMesh) {
  auto mesh = navtest::Bake(navtest::GroundWithClosedRoom());
  NavCrowd crowd(*mesh, 4);
  NavAgentHandle agent = crowd.Add({-5, 0, -5}, {});
  NavPath path;
  EXPECT_TRUE(crowd.HasCompletePath(agent, {5, 0, 15}, path));
  EXPECT_GE(path.corners.size(), 2u);
  EXPECT_FALSE(crowd.HasCompletePath(agent, {11, 0, 11}, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  // A destination with no mesh near is refused and the old one kept.
  ASSERT_TRUE(crowd.SetDestination(agent, {5, 0, -5}));
  EXPECT_FALSE(crowd.SetDestination(agent, {0, 30, 0}));
  EXPECT_NEAR(Distance(crowd.Destination(agent), {5, 0, -5}), 0, 0.3f);
  // A destination inside the room: the agent walks to the nearest point outside and stays there.
  ASSERT_TRUE(crowd.SetDestination(agent, {11, 0, 11}));
  Run(crowd, 13);
  EXPECT_EQ(crowd.PathStatus(agent), NavPathStatus::Partial);
  EXPECT_LT(Flat(crowd.Velocity(agent)), 0.1f);
  EXPECT_LT(Distance(crowd.Position(agent), {11, 0, 11}), 8.0f);
}

TEST_F(NavCrowdTest, HeadingTurnsTowardTheMotionAtTheAngularSpeed) {
  auto mesh = navtest::Bake(navtest::OpenGround());
  NavCrowd crowd(*mesh, 4);
  NavAgentSettings settings;
  settings.angularSpeed = 90;
  settings.acceleration = 100;
  NavAgentHandle agent = crowd.Add({0, 0, 0}, settings);
  crowd.SetHeading(agent, 0);                // facing +z
  crowd.SetDestination(agent, {-15, 0, 0});  // to the left: a heading of -90
  float previous = 0;
  for (int i = 0; i < 30; ++i) {
    crowd.Update(0.05f);
    float heading = crowd.Heading(agent);
    EXPECT_LE(std::fabs(heading - previous), 90 * 0.05f + 1e-3f);
    previous = heading;
  }
  EXPECT_NEAR(crowd.Heading(agent), -90, 1);
}

TEST_F(NavCrowdTest, RemovedAgentsHandlesGoStale) {
  auto mesh = navtest::Bake(navtest::OpenGround());
  NavCrowd crowd(*mesh, 2);
  NavAgentHandle first = crowd.Add({0, 0, 0}, {});
  NavAgentHandle second = crowd.Add({2, 0, 0}, {});
  EXPECT_TRUE(crowd.Add({4, 0, 0}, {}).IsNull()) << "the crowd holds two";
  crowd.Remove(first);
  EXPECT_FALSE(crowd.Contains(first));
  NavAgentHandle third = crowd.Add({4, 0, 0}, {});
  EXPECT_FALSE(third.IsNull());
  EXPECT_NE(third, first);
  Log::ClearCaptured();
  EXPECT_FALSE(crowd.SetDestination(first, {1, 0, 1}));
  EXPECT_EQ(crowd.Position(first), Vec3{});
  EXPECT_TRUE(Log::CapturedContains("no such agent"));
  EXPECT_EQ(crowd.AgentCount(), 2);
  EXPECT_NEAR(crowd.Position(second).x, 2, 0.01f);
  EXPECT_NEAR(crowd.Position(third).x, 4, 0.01f);
}

// Two crowds fed the same calls end bit for bit in the same places.
TEST_F(NavCrowdTest, SameInputGivesTheSameMotion) {
  auto mesh = navtest::Bake(navtest::GroundWithWall());
  auto simulate = [&] {
    NavCrowd crowd(*mesh, 16);
    std::vector<NavAgentHandle> agents;
    for (int i = 0; i < 12; ++i) agents.push_back(crowd.Add({-15.0f + i * 2.5f, 0, -12}, {}));
    for (int frame = 0; frame < 600; ++frame) {
      float t = frame * kFrame;
      for (std::size_t i = 0; i < agents.size(); ++i) {
        crowd.SetDestination(agents[i], {std::sin(t + i) * 12, 0, 10 + std::cos(t) * 3});
      }
      crowd.Update(kFrame);
    }
    std::vector<Vec3> end;
    for (NavAgentHandle a : agents) end.push_back(crowd.Position(a));
    return end;
  };
  EXPECT_EQ(simulate(), simulate());
}

// Many agents given their destinations in one frame, some sharing a target (as a crowd chasing one
// quarry does), more distinct targets than the crowd keeps answers for, and one off the mesh: each
// agent gets the point nearest its own target, frame after frame.
TEST_F(NavCrowdTest, DestinationsGivenInOneFrameEachLandNearTheirOwnTarget) {
  auto mesh = navtest::Bake(navtest::OpenGround());
  NavCrowd crowd(*mesh, 16);
  std::vector<NavAgentHandle> agents;
  for (int i = 0; i < 12; ++i) agents.push_back(crowd.Add({float(i) - 6, 0, -10}, {}));
  const Vec3 offMesh{500, 0, 500};
  for (int frame = 0; frame < 3; ++frame) {
    for (size_t i = 0; i < agents.size(); ++i) {
      // Targets 0..5 by turns (i % 6), each moved a little every frame; every third agent shares
      // the first target.
      Vec3 target =
          i % 3 == 0 ? Vec3{0, 0, 5 + float(frame)} : Vec3{float(i % 6) * 2 - 5, 0, float(frame) - 2};
      ASSERT_TRUE(crowd.SetDestination(agents[i], target)) << i;
      EXPECT_LT(Distance(crowd.Destination(agents[i]), target), 0.3f) << "agent " << i << " frame " << frame;
      EXPECT_FALSE(crowd.SetDestination(agents[i], offMesh));
      EXPECT_LT(Distance(crowd.Destination(agents[i]), target), 0.3f) << "kept after a refused one";
    }
    crowd.Update(kFrame);
  }
}

}  // namespace
