// The ten open-world levels of the shipped gameplay scene, each played from its own record: every
// point of its mission (the start point, the pick-ups, task points and enemies it wakes, the end
// point) lies on the navigation mesh and is reachable from the hero's start, and the countdown
// leaves at least the time to cover the route at walking or driving speed. Between them the levels
// offer every kind of mission, and each shows the sky its record names, dusk and night among them;
// the first two have no traffic.
#include <cmath>
#include <set>

#include "combat/ai_manager.h"
#include "combat/open_world_manager.h"
#include "combat/pick_ip_item.h"
#include "combat/sky_box_runtime.h"
#include "combat/task_manager.h"
#include "combat/traffic_spawner.h"
#include "platform/kits/hero_motor.h"
#include "platform/navigation_system.h"
#include "platform/recast/nav_mesh.h"
#include "progress/game_manager.h"
#include "tests/level/gameplay_fixture.h"

namespace {
enum class Travel { OnFoot, ByCar };
constexpr float kDrivingSpeed = 8;  // m/s: a city average, corners and crossings included
constexpr float kStartHold = 3;     // s: the start sequence holds the car behind the fade
constexpr float kTaskMove = 3;      // s: a task point carries the car behind the fade

struct LevelCase {
  int level;
  Travel travel;
  float longestRoute;  // metres: levels 1 and 2 are short walks
};
const LevelCase kLevels[] = {
    {1, Travel::OnFoot, 40},  {2, Travel::OnFoot, 40},   {3, Travel::OnFoot, 1e9f}, {4, Travel::ByCar, 1e9f},
    {5, Travel::ByCar, 1e9f}, {6, Travel::OnFoot, 1e9f}, {7, Travel::ByCar, 1e9f},  {8, Travel::OnFoot, 1e9f},
    {9, Travel::ByCar, 1e9f}, {10, Travel::ByCar, 1e9f},
};

float PathLength(const NavPath& path) {
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) length += Distance(path.corners[i - 1], path.corners[i]);
  return length;
}
}  // namespace

class OpenWorldLevels : public GameplayScene {
 protected:
  void Play(int levelNo) {
    LevelSystemStatics::OpenWorld_Level_No = levelNo;
    Load(1);
    GameManager::Instance->Game_Mode = GameMode::OpenWorld;
    Frames(1);
  }
  OpenWorldManager& Mission() {
    return *Find("Levels/Open" + std::to_string(Level().Level_No) + "/Mission")
                ->GetComponent<OpenWorldManager>();
  }
  // Adds the leg from `from` to `to` to `route`, failing when `to` is off the mesh or cut off.
  void Leg(Vec3& from, Vec3 to, const std::string& what, float& route) {
    NavMesh& mesh = *Rt().GetSystem<NavigationSystem>()->Mesh();
    std::optional<Vec3> on = mesh.NearestPoint(to);
    ASSERT_TRUE(on) << what << " has no mesh under it";
    EXPECT_LT(std::hypot(on->x - to.x, on->z - to.z), 1.0f) << what << " stands off the mesh";
    NavPath path;
    ASSERT_EQ(mesh.FindPath(from, to, path), NavPathStatus::Complete) << what << " cannot be reached";
    route += PathLength(path);
    from = to;
  }
};

TEST_F(OpenWorldLevels, EveryMissionPointIsReachableWithinTheCountdown) {
  std::set<std::string> kinds;
  std::set<int> skies;
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE("open-world level " + std::to_string(c.level));
    Play(c.level);
    ASSERT_EQ(Level().Level_No, c.level);
    ASSERT_TRUE(Level().IsPlayable());
    OpenWorldManager& mission = Mission();
    Vec3 at = Level().CurrentRecord()->PlayerPos->Position();
    float route = 0, held = kStartHold;
    Leg(at, mission.Start_Point->GetTransform().Position(), "the start point", route);
    if (!mission.Enemy.empty())
      Leg(at, mission.Enemy[0]->GetTransform().Position(), "the first enemy", route);
    std::string kind = mission.Enemy.empty() ? "reach" : "enemies";
    for (const Ref<GameObject>& objective : mission.Level_Objectives) {
      if (objective == mission.End_point.Get()) continue;
      if (objective->GetComponent<AIManager>()) {
        kind = "escape";
        continue;  // the pursuer comes to the player
      }
      if (objective->GetComponent<PickIpItem>()) kind = "pick-up";
      Leg(at, objective->GetTransform().Position(), objective->Name(), route);
      if (auto* task = objective->GetComponent<TaskManager>()) {
        at = task->CarPos->GetTransform().Position();  // the car is carried on from here
        held += kTaskMove;
        kind = "task";
      }
    }
    Leg(at, mission.End_point->GetTransform().Position(), "the end point", route);

    float speed = c.travel == Travel::OnFoot ? Get<HeroMotor>("Hero0")->walkSpeed : kDrivingSpeed;
    float countdown = float(Level().CurrentRecord()->Timer);
    EXPECT_GE(countdown, route / speed + held) << route << " m of route";
    EXPECT_LE(route, c.longestRoute);
    EXPECT_FALSE(mission.Mission_Objective.empty());
    kinds.insert(kind);

    int sky = Level().CurrentRecord()->Sky;
    EXPECT_EQ(Get<skyBoxRuntime>("SkyChooser")->ChosenSky(), sky);
    skies.insert(sky);
    // The two short first walks are quiet: no traffic on the streets.
    EXPECT_EQ(Get<TrafficSpawner>("Traffic")->CarsOnStreet() > 0, c.level > 2);
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"reach", "pick-up", "enemies", "task", "escape"}));
  EXPECT_TRUE(skies.count(2) && skies.count(3)) << "dusk and night";
}

// The HUD by mode: on foot in the open world the hero fights with fists (no Shoot button), and the
// enemies counter shows only in a level that has enemies to count; a career level keeps both.
TEST_F(OpenWorldLevels, HudShowsFistsAndCountsOnlyEnemiesThereAre) {
  const char* kBadge[] = {"GameScreen/GameplayUI/EnemiesBadge", "GameScreen/GameplayUI/EnemiesText"};
  for (int levelNo : {1, 3}) {
    Play(levelNo);
    Frames(1);
    EXPECT_TRUE(Shown("GameScreen/GameplayUI/PunchButton")) << levelNo;
    EXPECT_TRUE(Shown("GameScreen/GameplayUI/KickButton")) << levelNo;
    EXPECT_FALSE(Shown("GameScreen/GameplayUI/ShootButton")) << levelNo;
    for (const char* part : kBadge) {
      EXPECT_EQ(Shown(part), Constants::totalEnemies > 0)
          << levelNo << " " << part << " " << Constants::totalEnemies;
    }
    if (levelNo == 3) {
      EXPECT_GT(Constants::totalEnemies, 0) << "the thugs at the start count";
    }
    Restart();
  }
  Load(1);
  GameManager::Instance->Game_Mode = GameMode::Career;
  Frames(2);
  EXPECT_TRUE(Shown("GameScreen/GameplayUI/ShootButton"));
  for (const char* part : kBadge) EXPECT_TRUE(Shown(part)) << part;
}
