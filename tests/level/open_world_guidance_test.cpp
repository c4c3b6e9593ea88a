// What shows a player the way through each of the ten open-world missions: the hero starts
// facing the open street towards the start beacon, from the start to the end the minimap always
// holds a marker for the next thing to reach, however far across town it lies, and a point the
// car must be driven to stands on the road.
#include <algorithm>
#include <cmath>

#include "combat/open_world_manager.h"
#include "combat/pick_ip_item.h"
#include "combat/task_manager.h"
#include "platform/kits/minimap.h"
#include "platform/physics.h"
#include "progress/game_manager.h"
#include "tests/level/gameplay_fixture.h"

namespace {
constexpr float kClearAhead = 6;  // metres of open ground in front of the hero at the start
constexpr float kChestHeight = 1.2f;
constexpr float kFacingDegrees = 20;  // how far off the start beacon the hero may face
}  // namespace

class OpenWorldGuidance : public GameplayScene {
 protected:
  void Play(int levelNo) {
    LevelSystemStatics::OpenWorld_Level_No = levelNo;
    Load(1);
    GameManager::Instance->Game_Mode = GameMode::OpenWorld;
    Frames(2);
  }
  OpenWorldManager& Mission(int levelNo) {
    return *Find("Levels/Open" + std::to_string(levelNo) + "/Mission")->GetComponent<OpenWorldManager>();
  }
  // The shown objects the minimap marks with `kind` (places to reach, or enemies to beat).
  std::vector<const GameObject*> Markers(MinimapIcon kind = MinimapIcon::Marker) {
    std::vector<const GameObject*> out;
    for (const Minimap::ShownIcon& icon : Get<Minimap>("GameScreen/GameplayUI/Minimap")->Icons())
      if (icon.icon == kind) out.push_back(icon.object);
    return out;
  }
  bool Marked(const GameObject* object) {
    std::vector<const GameObject*> markers = Markers();
    return std::find(markers.begin(), markers.end(), object) != markers.end();
  }
  // Does what the marked objective asks, as the player would: walks into a pick-up, drives the
  // car into a task point, beats the enemies. False when the marker asks for nothing of these.
  bool Complete(const GameObject& objective) {
    Vec3 at = objective.GetTransform().Position();
    if (objective.GetComponent<PickIpItem>()) {
      Find("Hero0")->GetTransform().SetPosition(at + Vec3{0, 0.1f, 0});
    } else if (objective.GetComponent<TaskManager>()) {
      Find("PlayerCar")->GetTransform().SetPosition(at + Vec3{0, 0.3f, 0});
    } else {
      return false;
    }
    RunFor(4.5);  // behind the fade, a task point carries the car on
    return true;
  }
};

TEST_F(OpenWorldGuidance, TheHeroFacesTheWayAndTheMapAlwaysMarksTheNextGoal) {
  for (int levelNo = 1; levelNo <= 10; ++levelNo) {
    SCOPED_TRACE("open-world level " + std::to_string(levelNo));
    Restart();
    Play(levelNo);
    OpenWorldManager& mission = Mission(levelNo);
    GameObject& hero = *Find("Hero0");
    Vec3 facing = hero.GetTransform().Forward();
    Vec3 from = hero.GetTransform().Position() + Vec3::Up() * kChestHeight + facing * 0.6f;  // off his body
    Vec3 toStart = mission.Start_Point->GetTransform().Position() - hero.GetTransform().Position();
    toStart = Vec3{toStart.x, 0, toStart.z}.Normalized();
    EXPECT_LT(std::acos(std::clamp(Dot(facing, toStart), -1.0f, 1.0f)) * 180 / kPi, kFacingDegrees);
    RaycastHit hit;
    bool wall = Physics::Raycast(from, facing, hit, kClearAhead, kAllLayers, TriggerQuery::Ignore);
    EXPECT_FALSE(wall) << "a wall " << hit.distance << " m ahead: " << hit.collider->GetGameObject().Path();
    EXPECT_TRUE(Marked(mission.Start_Point.Get())) << "the start beacon is on the map";

    mission.StartPoint_Reached();
    RunFor(3.5);
    // Objective by objective until the end point shows; each step must leave a marker to follow.
    for (int step = 0; step < 4 && !mission.End_point->ActiveInHierarchy(); ++step) {
      if (!mission.Enemy.empty()) {  // the enemies are the goal: their dots show where they wait
        EXPECT_EQ(Markers(MinimapIcon::Enemy).size(), mission.Enemy.size());
        Constants::enemiesKilled = Constants::totalEnemies;
        Frames(2);
        continue;
      }
      std::vector<const GameObject*> markers = Markers();
      ASSERT_FALSE(markers.empty()) << "nothing on the map after objective " << step;
      ASSERT_TRUE(Complete(*markers.front())) << markers.front()->Path() << " asks for nothing";
    }
    ASSERT_TRUE(mission.End_point->ActiveInHierarchy());
    EXPECT_TRUE(Marked(mission.End_point.Get())) << "the gold beacon is on the map";
  }
}

TEST_F(OpenWorldGuidance, ACarsTaskPointStandsOnTheRoad) {
  int tasks = 0;
  for (int levelNo = 1; levelNo <= 10; ++levelNo) {
    SCOPED_TRACE("open-world level " + std::to_string(levelNo));
    Play(levelNo);
    for (const Ref<GameObject>& objective : Mission(levelNo).Level_Objectives) {
      if (!objective->GetComponent<TaskManager>()) continue;
      ++tasks;
      Vec3 at = objective->GetTransform().Position();
      RaycastHit ground;
      ASSERT_TRUE(Physics::Raycast(at + Vec3::Up() * 2, Vec3::Up() * -1.0f, ground, 5, kAllLayers,
                                   TriggerQuery::Ignore));
      EXPECT_LT(ground.point.y, 0.05f) << "on the sidewalk, " << ground.collider->GetGameObject().Path();
      EXPECT_NEAR(at.y, ground.point.y, 0.05f) << "its beacon stands on the ground";
    }
    Restart();
  }
  EXPECT_EQ(tasks, 2);
}
