// The patrol-and-hunt creature: what it does at the telling distances, sight through and past a
// wall, the hunt of the last seen spot and its time-out, the route orders, the attack clock over two
// engagements, and its height kept over a slope and by estimates.
#include "combat/simple_enemy_ai_behavior.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/world_probe.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Open ground, a creature at the origin facing +z with `fields` (JSON members, may be empty) and a
// target `targetZ` ahead; `extra` objects are appended.
std::string CreatureScene(const std::string& fields, float targetZ, const std::string& extra = "") {
  return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [800, 1, 800]}]},
    {"name": "Target", "position": [0, 0, )" +
         std::to_string(targetZ) + R"(], "components": [
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]},
    {"name": "Creature", "components": [
      {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
      {"type": "SimpleEnemyAIBehavior", "target": "Target")" +
         (fields.empty() ? "" : ", " + fields) + R"(}]})" + extra + "]}";
}

// A wall across the line from the origin to the target, 5 m ahead.
constexpr const char* kWall =
    R"(, {"name": "Wall", "position": [0, 2, 5], "components": [{"type": "BoxCollider", "size": [6, 4, 0.5]}]})";
}  // namespace

class PatrolAndHunt : public RuntimeTest {
 protected:
  SimpleEnemyAIBehavior& Ai() { return *Get<SimpleEnemyAIBehavior>("Creature"); }
  Vec3 At(const std::string& path) { return Find(path)->GetTransform().Position(); }
  float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(PatrolAndHunt, WithDefaultsItWalksUpStandsCloseAndRunsItsClockInsideTheRunDistance) {
  struct Case {
    const char* what;
    float targetZ;
    bool walks, clock;
  };
  const Case cases[] = {
      {"50 units: walks up, no attack", 50, true, false},
      {"20 units: walks on, the clock runs", 20, true, true},
      {"8 units, inside the attack range: stands, the clock runs", 8, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadScene(CreatureScene("", c.targetZ));
    Frames(2);
    Vec3 before = At("Creature");
    RunFor(0.5);
    float moved = Flat(At("Creature"), before);
    if (c.walks) {
      EXPECT_GT(moved, 3.0f);
      EXPECT_LE(moved, 10 * 0.5f + 0.1f);  // walkSpeed 10
    } else {
      EXPECT_LT(moved, 0.01f);
    }
    EXPECT_TRUE(Ai().PlayerHasBeenSeen());
    EXPECT_EQ(Ai().LastShotFired() > 0, c.clock);
  }
}

TEST_F(PatrolAndHunt, BeyondTheActionRadiusAVisibleTargetIsIgnoredAndAFarOneIsNotSeen) {
  // Unlimited sight, 250 units away (action radius 200): nothing at all, not even the fall.
  LoadScene(CreatureScene(R"("visualRadius": 0)", 250));
  Find("Creature")->GetTransform().SetPosition({0, 3, 0});
  Frames(2);  // the first frame still keeps height: the action radius is judged after it
  float y = At("Creature").y;
  Frames(30);
  EXPECT_FALSE(Ai().Go());
  EXPECT_TRUE(Ai().PlayerHasBeenSeen());
  EXPECT_FLOAT_EQ(At("Creature").y, y);
  EXPECT_GT(y, 2.5f);

  // The default sight of 100: not seen, and without waypoints it stands.
  LoadScene(CreatureScene("", 250));
  Frames(30);
  EXPECT_FALSE(Ai().PlayerHasBeenSeen());
  EXPECT_LT(Flat(At("Creature"), {}), 0.01f);
}

TEST_F(PatrolAndHunt, AWallBlocksTheLineOfSight) {
  struct Case {
    const char* what;
    std::string fields;
    float targetZ;
    bool wall, seen;
  };
  const Case cases[] = {
      {"open ground", "", 12, false, true},
      {"a wall between", "", 12, true, false},
      {"open but past the visual radius", R"("visualRadius": 10)", 12, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadScene(CreatureScene(R"("on": false)" + (c.fields.empty() ? "" : ", " + c.fields), c.targetZ,
                            c.wall ? kWall : ""));
    Frames(2);
    EXPECT_EQ(Ai().TargetIsInSight(), c.seen);
    EXPECT_EQ(Ai().PlayerHasBeenSeen(), c.seen);
  }
}

TEST_F(PatrolAndHunt, LostSightHuntsTheLastSeenSpotThenGivesUpAfterTheHuntingTime) {
  // Its post lies behind it: after the hunt it goes back to its route.
  LoadScene(CreatureScene(R"("attackRange": 2, "walkSpeed": 4, "visualRadius": 15, "useWaypoints": true,
                             "waypoints": ["Post"])",
                          10, R"(, {"name": "Post", "position": [0, 0, -20]})"));
  Frames(2);
  ASSERT_TRUE(Ai().PlayerHasBeenSeen());
  Transform& target = Find("Target")->GetTransform();
  for (int i = 0; i < 120 && !Ai().TargetIsOutOfSight(); ++i) {  // backs off out of sight
    target.SetPosition(target.Position() + Vec3{0, 0, 0.2f});
    Frames(1);
  }
  ASSERT_TRUE(Ai().TargetIsOutOfSight());
  Vec3 spot = Ai().LastVisTargetPos();
  EXPECT_NEAR(Distance(At("Creature"), spot), 15, 0.5f);
  target.SetPosition({0, 0, 90});  // then goes far away: the hunt keeps to the spot

  RunFor(4.5);
  EXPECT_LT(Flat(At("Creature"), spot), 0.5f);
  EXPECT_TRUE(Ai().TargetIsOutOfSight());
  EXPECT_TRUE(Ai().PlayerHasBeenSeen());

  RunFor(0.7);  // past the 5 s
  EXPECT_FALSE(Ai().TargetIsOutOfSight());
  EXPECT_FALSE(Ai().PlayerHasBeenSeen());
  RunFor(1);
  EXPECT_LT(At("Creature").z, spot.z - 2);  // back toward its post
}

TEST_F(PatrolAndHunt, RouteOrderBackAndForthOrInALoop) {
  struct Case {
    const char* what;
    bool reverse;
    int points;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"reversing", true, 3, {1, 2, 1, 0, 1, 2, 1}},
      {"looping", false, 3, {1, 2, 0, 1, 2, 0}},
      {"two points reversing", true, 2, {1, 0, 1, 0}},
      {"one point keeps to it", true, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string points, extra;
    for (int i = 0; i < c.points; ++i) {
      points += (i ? ", " : "") + std::string("\"W") + std::to_string(i) + "\"";
      extra += R"(, {"name": "W)" + std::to_string(i) + R"("})";
    }
    LoadScene(CreatureScene(R"("on": false, "reversePatrol": )" + std::string(c.reverse ? "true" : "false") +
                                R"(, "waypoints": [)" + points + "]",
                            50, extra));
    std::vector<int> seen;
    for (size_t i = 0; i < c.order.size(); ++i) {
      Ai().NewPath();
      seen.push_back(Ai().WaypointIndex());
    }
    EXPECT_EQ(seen, c.order);
  }
}

TEST_F(PatrolAndHunt, ArrivalCountsWithinOneAndAHalfUnitsAndThePausedRouteWaits) {
  LoadScene(
      CreatureScene(R"("requireTarget": false, "walkSpeed": 3, "pauseAtWaypoints": true, "pauseMin": 1,
                             "pauseMax": 1, "waypoints": ["A", "B"])",
                    50, R"(, {"name": "A", "position": [0, 0, 1.4]}, {"name": "B", "position": [0, 0, 9]})"));
  Frames(2);  // A is 1.4 away: reached at once, a one-second pause
  EXPECT_LT(Flat(At("Creature"), {}), 0.2f);
  RunFor(0.8);
  EXPECT_EQ(Ai().WaypointIndex(), 0);
  EXPECT_LT(Flat(At("Creature"), {}), 0.2f);
  RunFor(0.4);
  EXPECT_EQ(Ai().WaypointIndex(), 1);
  RunFor(1);
  EXPECT_GT(At("Creature").z, 1.5f);
}

TEST_F(PatrolAndHunt, TheAttackClockRunsAgainInALaterEngagement) {
  LoadScene(CreatureScene(R"("attackRange": 3, "runDistance": 3, "attackTime": 0.5, "walkSpeed": 0)", 2));
  RunFor(1.2);
  float first = Ai().LastShotFired();
  EXPECT_GT(first, 0.5f);  // ticking every half second
  Find("Target")->GetTransform().SetPosition({0, 0, 15});
  RunFor(1.5);
  EXPECT_FALSE(Ai().EnemyCanAttack());
  float stopped = Ai().LastShotFired();
  EXPECT_LE(stopped, first + 0.6f);
  Find("Target")->GetTransform().SetPosition({0, 0, 2});
  RunFor(1.2);
  EXPECT_GT(Ai().LastShotFired(), stopped + 0.6f);
  EXPECT_TRUE(Ai().EnemyCanAttack());
}

TEST_F(PatrolAndHunt, FleeModeRunsAwayOnceTheTargetClosesInUntilPastTheBuffer) {
  LoadScene(CreatureScene(R"("runAway": true)", 20));
  Frames(2);
  EXPECT_TRUE(Ai().ExecuteBufferState());
  RunFor(1);
  EXPECT_LT(At("Creature").z, -8);  // turned about and running at up to 15 a second
  int frames = 0;
  while (Ai().ExecuteBufferState() && frames++ < 300) Frames(1);
  EXPECT_FALSE(Ai().ExecuteBufferState());  // the run ends beyond 50
  EXPECT_GT(Distance(At("Creature"), At("Target")), 50);
  EXPECT_LT(Distance(At("Creature"), At("Target")), 51);
}

TEST_F(PatrolAndHunt, HeightIsKeptOverASlope) {
  // A 15 degree ramp rising along +z from z = 5; the route runs up it to z = 25.
  const std::string ramp =
      R"(, {"name": "Ramp", "position": [0, 2.59, 15], "rotation": [-15, 0, 0],
            "components": [{"type": "BoxCollider", "size": [8, 0.2, 20.7]}]},
          {"name": "Top", "position": [0, 5.4, 24]})";
  struct Case {
    const char* what;
    std::string fields;
    float low, high;
  };
  const Case cases[] = {
      {"walker on the ground", "", -0.15f, 0.3f},
      {"hoverer at 2", R"("floatHeight": 2)", 1.5f, 3.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadScene(CreatureScene(R"("requireTarget": false, "walkSpeed": 2, "waypoints": ["Top"])" +
                                (c.fields.empty() ? "" : ", " + c.fields),
                            -300, ramp));
    Find("Creature")->GetTransform().SetPosition({0, c.low > 1 ? 2.0f : 0.0f, 0});
    float highest = 0;
    for (int i = 0; i < 60 * 15; ++i) {
      Frames(1);
      Vec3 at = At("Creature");
      RaycastHit hit;
      ASSERT_TRUE(WorldProbe::Raycast(at + Vec3{0, 0.5f, 0}, {0, -1, 0}, 20, Find("Creature"), hit));
      float height = hit.distance - 0.5f;
      ASSERT_GE(height, c.low) << "at z " << at.z;
      ASSERT_LE(height, c.high) << "at z " << at.z;
      highest = std::max(highest, at.y);
    }
    EXPECT_GT(highest, 4.0f);  // it did climb the ramp
  }
}

TEST_F(PatrolAndHunt, AHoverersEstimateSinksItByTheMissingHeightThenHolds) {
  LoadScene(CreatureScene(
      R"("requireTarget": false, "floatHeight": 3, "estimateElevation": true, "estRayTimer": 10)", -300));
  Find("Creature")->GetTransform().SetPosition({0, 5, 0});
  Frames(2);
  EXPECT_EQ(Ai().EstCheckDirection(), 2);
  EXPECT_LT(Ai().EstHeight(), 2);  // 2 to make up, less what the first frames sank at 20 a second
  EXPECT_GT(Ai().EstHeight(), 2 - 3 * 20 / 60.0f);
  RunFor(1);
  EXPECT_NEAR(At("Creature").y, 3.0f, 20 / 60.0f + 0.01f);
  EXPECT_LT(Ai().EstHeight(), 0);
}
