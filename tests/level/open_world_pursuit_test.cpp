// The pursuer of an open-world chase drives straight at the player's car and stops for anything
// in its way, so it can only set off when it wakes with a clear view of that car down a street;
// and it must wake far enough back that the player, still walking from the start point to the car
// and getting in, has a head start to escape with.
#include "combat/ai_manager.h"
#include "combat/open_world_manager.h"
#include "platform/physics.h"
#include "progress/game_manager.h"
#include "tests/level/gameplay_fixture.h"

namespace {
constexpr float kNearest = 50;    // metres: the pursuer covers this in about four seconds
constexpr float kFarthest = 150;  // metres: beyond this it is no threat on a city street
constexpr float kEyeHeight = 0.7f;
}  // namespace

class OpenWorldPursuit : public GameplayScene {};

TEST_F(OpenWorldPursuit, EachPursuerWakesInSightOfThePlayersCarWithAHeadStart) {
  int chases = 0;
  for (int levelNo = 1; levelNo <= 10; ++levelNo) {
    SCOPED_TRACE("open-world level " + std::to_string(levelNo));
    LevelSystemStatics::OpenWorld_Level_No = levelNo;
    Load(1);
    GameManager::Instance->Game_Mode = GameMode::OpenWorld;
    Frames(1);
    auto* mission =
        Find("Levels/Open" + std::to_string(levelNo) + "/Mission")->GetComponent<OpenWorldManager>();
    ASSERT_NE(mission, nullptr);
    Vec3 playerCar = Level().CurrentRecord()->PlayerCarPos->Position();
    for (const Ref<GameObject>& objective : mission->Level_Objectives) {
      auto* watch = objective->GetComponent<AIManager>();
      if (!watch) continue;
      ++chases;
      Vec3 pursuer = watch->AICar->GetTransform().Position();
      Vec3 course = Vec3{playerCar.x - pursuer.x, 0, playerCar.z - pursuer.z};
      float gap = course.Length();
      EXPECT_GE(gap, kNearest);
      EXPECT_LE(gap, kFarthest);
      // Clear of the city between the two cars' bonnets (moving bodies such as traffic aside).
      Vec3 along = course / gap;
      Vec3 from = pursuer + along * 3.0f + Vec3::Up() * kEyeHeight;
      Vec3 to = playerCar - along * 3.0f + Vec3::Up() * kEyeHeight;
      RaycastHit hit;
      bool blocked =
          Physics::Linecast(from, to, hit, kAllLayers, TriggerQuery::Ignore) && !hit.GetRigidbody();
      EXPECT_FALSE(blocked) << "the view is cut by " << (blocked ? hit.collider->GetGameObject().Name() : "")
                            << " " << hit.distance << " m out";
    }
  }
  EXPECT_EQ(chases, 2);
}
