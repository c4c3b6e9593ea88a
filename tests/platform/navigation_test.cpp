// The navigation components in running scenes: the bake at load, agents moving their objects,
// leaving and rejoining the crowd, and mesh files shipped beside a scene.
#include "platform/navigation.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/navigation_system.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Renews its agent's destination every frame toward `quarry`, as a chasing enemy does.
class NavChaser : public Behaviour {
 public:
  Ref<GameObject> quarry;
  // Needs a NavAgent on the same object. Setting the destination this often must not keep the
  // agent from getting anywhere.
  void Update() override { GetComponent<NavAgent>()->SetDestination(quarry->GetTransform().Position()); }
  static void Describe(ClassInfo<NavChaser>& c) {
    c.Inherit<Behaviour>().Field("quarry", &NavChaser::quarry);
  }
};
REGISTER_CLASS(NavChaser);

// Open ground 40 m square with a wall 20 m long across x = -10..10 at z = 0, and an agent.
std::string WallScene(const std::string& extraObjects = "", const std::string& settings = "{}") {
  // The ground box is 1 m thick and centred at y = -0.5, so its top lies at y = 0. Both arguments
  // are pasted in as raw JSON: `extraObjects` has to begin with a comma, and `settings` has to be
  // a whole object.
  return R"({"settings": )" + settings + R"(, "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "NavigationGeometry", "size": [40, 1, 40]}]},
    {"name": "Wall", "position": [0, 1.5, 0], "components": [{"type": "NavigationGeometry", "size": [20, 3, 1]}]},
    {"name": "Enemy", "position": [0, 0, -8], "components": [{"type": "NavAgent", "stoppingDistance": 1}]})" +
         extraObjects + "]}";
}

// Leaves height out, since an agent set down on the mesh may stand slightly above or below the
// ground; height is checked apart with a looser bound.
float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class Navigation : public RuntimeTest {
 protected:
  NavigationSystem& System() { return *Rt().GetSystem<NavigationSystem>(); }
  Vec3 EnemyAt() { return Find("Enemy")->GetTransform().Position(); }
};

TEST_F(Navigation, SceneBakesAtLoadAndTheTransformFollowsItsAgentAroundTheWall) {
  LoadScene(WallScene());
  ASSERT_EQ(System().Source(), NavigationSystem::MeshSource::Baked);
  NavAgent* agent = Get<NavAgent>("Enemy");
  ASSERT_TRUE(agent->IsOnMesh());
  NavPath path;
  ASSERT_TRUE(agent->HasCompletePath({0, 0, 8}, path));
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  // Starts above any x on the ground, which ends at 20. If the enemy never came near the wall's
  // line this would stay 100 and pass the check below, so the check on its final distance is what
  // proves it crossed.
  float lowestAbsX = 100;
  Frames(30);
  // Walking, it faces the way it goes.
  Vec3 velocity = agent->Velocity();
  Vec3 facing = Find("Enemy")->GetTransform().Forward();
  // A dot product of 0.9 allows about 26 degrees between heading and facing, room for a turn still
  // under way.
  EXPECT_GT(Dot(velocity.Normalized(), facing), 0.9f);
  for (int i = 0; i < 60 * 12; ++i) {
    Frames(1);
    // The wall is 1 m thick, so its faces are at z = -0.5 and 0.5; the band of 0.6 takes in the
    // whole crossing and a little on either side.
    if (std::fabs(EnemyAt().z) < 0.6f) lowestAbsX = std::min(lowestAbsX, std::fabs(EnemyAt().x));
  }
  EXPECT_GT(lowestAbsX, 10.0f) << "passed the wall's line only beyond its ends";
  // The agent halts at its stoppingDistance of 1 m, not on the destination itself.
  EXPECT_NEAR(Distance(EnemyAt(), {0, 0, 8}), 1.0f, 0.35f);
  EXPECT_NEAR(EnemyAt().y, 0, 0.3f);
  EXPECT_NEAR(agent->RemainingDistance(), 1.0f, 0.35f);
}

TEST_F(Navigation, DeactivatedAgentsLeaveTheCrowdAndRejoinWhereTheyStand) {
  LoadScene(WallScene());
  NavAgent* agent = Get<NavAgent>("Enemy");
  GameObject* enemy = Find("Enemy");
  agent->SetDestination({-15, 0, -15});
  Frames(30);
  EXPECT_EQ(System().Crowd()->AgentCount(), 1);

  enemy->SetActive(false);
  // No frame runs between the switch and this count: leaving the crowd takes effect within
  // SetActive, and so does rejoining below.
  EXPECT_EQ(System().Crowd()->AgentCount(), 0);
  EXPECT_FALSE(agent->IsOnMesh());
  // Moved while out of the crowd, so that on its return the agent has to take the object's new
  // place and not the one where it left.
  enemy->GetTransform().SetPosition({15, 0, -15});
  Frames(30);
  EXPECT_EQ(EnemyAt(), (Vec3{15, 0, -15})) << "nothing moves it while it is out";

  enemy->SetActive(true);
  EXPECT_EQ(System().Crowd()->AgentCount(), 1);
  Frames(1);
  EXPECT_LT(FlatDistance(EnemyAt(), {15, 0, -15}), 0.05f);
  EXPECT_NEAR(EnemyAt().y, 0, 0.3f);
  RunFor(12);
  // The destination was set once, before the agent was switched off, and is not set again. The
  // bound is the stopping distance of 1 m plus some slack.
  EXPECT_LT(Distance(EnemyAt(), {-15, 0, -15}), 1.4f) << "kept its destination";

  Destroy(enemy);
  // Destroyed objects are freed at the end of a frame, so one has to run before the agent is gone
  // from the crowd.
  Frames(1);
  EXPECT_EQ(System().Crowd()->AgentCount(), 0);
}

TEST_F(Navigation, StopHaltsTheObjectAtOnceAndResumeGoesOn) {
  LoadScene(WallScene());
  NavAgent* agent = Get<NavAgent>("Enemy");
  agent->SetDestination({-15, 0, -8});
  Frames(60);
  agent->Stop();
  Vec3 held = EnemyAt();
  Frames(60);
  // Compared exactly: even a slight slide after Stop would fail.
  EXPECT_EQ(EnemyAt(), held);
  EXPECT_EQ(agent->Velocity(), Vec3{});
  agent->Resume();
  Frames(30);
  // Resume is given no destination, so walking on toward -x shows that Stop kept the old one.
  EXPECT_LT(EnemyAt().x, held.x - 0.5f);
}

TEST_F(Navigation, AgentRenewedEveryFrameClosesOnAMovingQuarry) {
  LoadScene(WallScene(R"(,
    {"name": "Hero", "position": [-8, 0, 6]},
    {"name": "Chaser", "position": [-4, 0, -6],
     "components": [{"type": "NavAgent"}, {"type": "NavChaser", "quarry": "Hero"}]})"));
  GameObject* hero = Find("Hero");
  for (int i = 0; i < 60 * 12; ++i) {
    // The hero walks at 1.5 m/s along the far side of the wall, from x = -8 to about x = 10 after
    // 720 frames. It is moved before the frame runs, so the chaser aims at its new place.
    hero->GetTransform().SetPosition({-8 + 1.5f * i / 60.0f, 0, 6});
    Frames(1);
  }
  Vec3 chaser = Find("Chaser")->GetTransform().Position();
  EXPECT_LT(Distance(chaser, hero->GetTransform().Position()), 2.5f);
}

TEST_F(Navigation, MovingTheObjectFromElsewherePlacesTheAgentThere) {
  LoadScene(WallScene());
  NavAgent* agent = Get<NavAgent>("Enemy");
  // Written straight to the transform, with no call to the agent, and 0.4 m above the ground so
  // that the drop onto the mesh shows too.
  Find("Enemy")->GetTransform().SetPosition({12, 0.4f, 12});
  Frames(1);
  EXPECT_LT(FlatDistance(EnemyAt(), {12, 0, 12}), 0.05f);
  EXPECT_NEAR(EnemyAt().y, 0, 0.3f) << "set down on the mesh";
  ASSERT_TRUE(agent->SetDestination({12, 0, 15}));
  RunFor(4);
  EXPECT_NEAR(Distance(EnemyAt(), {12, 0, 15}), 1.0f, 0.35f);
}

// An agent that plans for something moved by other means (a car): its steering corners lead round
// the wall, and following the mover keeps the plan where a warp would plan again.
TEST_F(Navigation, AFollowingAgentKeepsItsPlanAndShowsItsCorners) {
  LoadScene(WallScene());
  NavAgent* agent = Get<NavAgent>("Enemy");
  // With no speed of its own the agent stays put while it plans, so only Follow and Warp move it
  // below.
  agent->speed = 0;
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  Frames(2);
  ASSERT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  std::vector<Vec3> corners = agent->SteeringCorners();
  ASSERT_FALSE(corners.empty());
  // The enemy stands at x = 0, as near to one end of the wall as to the other, so either side is
  // accepted. The corner lies a little beyond x = 10 because the agent needs room to pass.
  EXPECT_NEAR(std::abs(corners[0].x), 10.5f, 1.0f) << "the first corner is at an end of the wall";
  EXPECT_NEAR(corners[0].z, 0, 1.0f);

  Vec3 step = (corners[0] - EnemyAt()).Normalized();
  agent->Follow(EnemyAt() + step);
  // Read before another frame runs, so this is the status Follow itself leaves behind. The same
  // holds for Warp below, which is given a step of the same length.
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete) << "the plan is kept";
  EXPECT_LT(FlatDistance(agent->Destination(), {0, 0, 8}), 0.1f);
  agent->Warp(EnemyAt() + step);
  EXPECT_NE(agent->PathStatus(), NavPathStatus::Complete) << "a warp plans again";
}

// Ground from a mesh, a wall from a static box collider; a trigger volume and a dynamic body in the
// way do not block, since neither is static geometry.
TEST_F(Navigation, BakesStaticCollidersAndMarkedMeshesButNotTriggersOrBodies) {
  LoadScene(R"({"objects": [
    {"name": "Ground", "scale": [4, 1, 4], "components": [{"type": "NavigationGeometry", "mesh": "mesh:plane"}]},
    {"name": "Wall", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [20, 3, 1]}]},
    {"name": "Zone", "position": [0, 1.5, -10], "components": [{"type": "BoxCollider", "size": [8, 3, 2], "isTrigger": true}]},
    {"name": "Crate", "position": [0, 1.5, 10],
     "components": [{"type": "BoxCollider", "size": [8, 3, 2]}, {"type": "Rigidbody", "isKinematic": true}]}]})");
  ASSERT_EQ(System().Source(), NavigationSystem::MeshSource::Baked);
  NavPath path;
  ASSERT_EQ(System().FindPath({0, 0, -15}, {0, 0, -5}, path), NavPathStatus::Complete);
  // Two corners are just the start and the end, so the path is a straight line. It runs along x =
  // 0 from z = -15 to -5, through the zone at z = -11 to -9.
  EXPECT_EQ(path.corners.size(), 2u) << "straight through the trigger";
  ASSERT_EQ(System().FindPath({0, 0, 5}, {0, 0, 15}, path), NavPathStatus::Complete);
  // The crate's body is kinematic and never moves here, yet having a Rigidbody is enough to keep
  // its collider out of the bake.
  EXPECT_EQ(path.corners.size(), 2u) << "straight through the body's place";
  ASSERT_EQ(System().FindPath({0, 0, -5}, {0, 0, 5}, path), NavPathStatus::Complete);
  EXPECT_GT(path.corners.size(), 2u) << "around the wall";
}

TEST_F(Navigation, ScenesWithoutMeshOrWithBadSettingsAreReported) {
  LoadScene(R"({"objects": [{"name": "Enemy", "components": [{"type": "NavAgent"}]}]})");
  // Nothing in this scene can be baked: it has neither marked geometry nor a collider.
  EXPECT_EQ(System().Source(), NavigationSystem::MeshSource::None);
  NavAgent* agent = Get<NavAgent>("Enemy");
  EXPECT_TRUE(Log::CapturedContains("no navigation mesh"));
  EXPECT_FALSE(agent->IsOnMesh());
  EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
  Frames(10);

  Log::ClearCaptured();
  // Three bad entries, of the wrong type, out of range and unknown, beside one good one. Each is
  // reported by name, and none may cost the scene its mesh or the good tileSize.
  LoadScene(WallScene(
      "", R"({"navigation": {"agentRadius": "wide", "cellSize": 0, "tileSize": 32, "colour": 1}})"));
  EXPECT_TRUE(Log::CapturedContains("navigation.agentRadius must be a number"));
  EXPECT_TRUE(Log::CapturedContains("navigation.cellSize: cell size must be"));
  EXPECT_TRUE(Log::CapturedContains("navigation.colour is not a navigation setting"));
  ASSERT_NE(System().Mesh(), nullptr);
  EXPECT_EQ(System().Mesh()->Settings().tileSize, 32);
  // The refused radius falls back to the default.
  EXPECT_FLOAT_EQ(System().Mesh()->Settings().agentRadius, NavBakeSettings{}.agentRadius);
}

// Scenes loaded by name from a content folder of the test's own, to ship mesh files beside them.
class NavigationFiles : public Navigation {
 protected:
  RuntimeOptions MakeOptions() override {
    RuntimeOptions options = RuntimeTest::MakeOptions();
    // An ofstream creates no folders, so this one has to exist before WriteScene is called.
    std::filesystem::create_directories(content.path / "scenes");
    options.contentDir = content.path;
    return options;
  }
  void WriteScene(const std::string& name, const std::string& json) {
    // Opening the stream empties an existing file, so writing a name again replaces the scene. The
    // temporary closes at the end of the statement, so the text is on disk before a load reads it.
    std::ofstream(content.path / "scenes" / (name + ".json")) << json;
  }
  TempFolder content;
};

TEST_F(NavigationFiles, AMeshFileBesideTheSceneIsUsedWhileItMatches) {
  WriteScene("Yard", WallScene());
  ASSERT_EQ(Rt().LoadSceneNow("Yard").Error(), "");
  // Writes out the mesh of the scene now loaded, so the load has to come first.
  Status written = System().WriteMeshFile();
  ASSERT_TRUE(written) << written.Error();
  std::string file = System().MeshFilePath("Yard");
  ASSERT_TRUE(std::filesystem::exists(file));

  ASSERT_EQ(Rt().LoadSceneNow("Yard").Error(), "");
  // The same unchanged scene was baked the first time; now its mesh comes from the file.
  EXPECT_EQ(System().Source(), NavigationSystem::MeshSource::File);
  NavPath path;
  EXPECT_EQ(System().FindPath({0, 0, -8}, {0, 0, 8}, path), NavPathStatus::Complete);

  // The scene changed since the file was baked: baked afresh, with a warning.
  WriteScene("Yard", WallScene(R"(, {"name": "Crate", "position": [5, 1, 5],
      "components": [{"type": "NavigationGeometry", "size": [2, 2, 2]}]})"));
  // Clears the log so that the warning found below can only come from this load.
  Log::ClearCaptured();
  ASSERT_EQ(Rt().LoadSceneNow("Yard").Error(), "");
  EXPECT_EQ(System().Source(), NavigationSystem::MeshSource::Baked);
  EXPECT_TRUE(Log::CapturedContains("was baked from other geometry or settings"));

  // A damaged file: one error, and the scene still gets its mesh.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "NAVM garbage";
  Log::ClearCaptured();
  ASSERT_EQ(Rt().LoadSceneNow("Yard").Error(), "");
  // The scene itself is unchanged since the last load; only the mesh file was overwritten, so this
  // bake is the answer to the damage.
  EXPECT_EQ(System().Source(), NavigationSystem::MeshSource::Baked);
  EXPECT_TRUE(Log::CapturedContains("navigation mesh file:"));
  EXPECT_TRUE(Get<NavAgent>("Enemy")->IsOnMesh());
}

}  // namespace
