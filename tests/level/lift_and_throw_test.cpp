// Lifting and throwing a car in the real gameplay scene: the lift button beside the throwable car
// raises it over the hero's head, the throw carries it along the camera's facing into the "LiftCar"
// across the plaza, and an offer lapses when the hero leaves play beside the car. The throwable car
// and its target are painted apart from the traffic.
#include <set>

#include "combat/car_lift.h"
#include "combat/health_controller.h"
#include "combat/traffic_spawner.h"
#include "platform/rendering.h"
#include "platform/ui_system.h"
#include "tests/level/gameplay_fixture.h"

namespace {
constexpr const char* kLift = "GameScreen/GameplayUI/LiftButton";
constexpr const char* kThrow = "GameScreen/GameplayUI/ThrowButton";
}  // namespace

class LiftAndThrow : public GameplayScene {
 protected:
  // Career level 1 once its objective has gone, the hero standing beside the throwable car.
  void StandBesideTheCar() {
    Load(1);
    RunFor(9);
    Vec3 car = Find("LiftAndThrow/ThrowableCar")->GetTransform().Position();
    Find("Hero0")->GetTransform().SetPosition(car + Vec3{2.5f, 0.1f, 0});
    Frames(3);
  }
  std::string Click(const char* path) { return Rt().GetSystem<UiSystem>()->Click(*Find(path)).Error(); }
};

TEST_F(LiftAndThrow, TheLiftRaisesTheCarOverheadAndTheThrowCarriesItAlongTheCameraIntoTheLiftCar) {
  StandBesideTheCar();
  EXPECT_FALSE(Shown(kThrow));
  EXPECT_TRUE(Shown("LiftAndThrow/ThrowableCar/LiftMarker"));
  ASSERT_EQ(Click(kLift), "");
  RunFor(1);
  GameObject& car = *Find("Hero0/LiftHold/ThrowableCar");
  EXPECT_FALSE(Shown("Hero0/LiftHold/ThrowableCar/LiftMarker")) << "the sign goes with the lift";
  Vec3 overhead = car.GetTransform().Position();
  Vec3 head = Find("Hero0")->GetTransform().Position();
  EXPECT_NEAR(overhead.y - head.y, 1.8f + 0.15f, 0.05f);  // just over the head
  EXPECT_NEAR((Vec3{overhead.x, 0, overhead.z} - Vec3{head.x, 0, head.z}).Length(), 0, 0.05f);
  EXPECT_FALSE(Shown(kLift));

  Vec3 facing = Camera::Main()->GetTransform().Forward();
  facing = Vec3{facing.x, 0, facing.z}.Normalized();
  ASSERT_EQ(Click(kThrow), "");
  EXPECT_FALSE(Shown(kThrow));
  RunFor(1.5);
  Vec3 flown = Find("LiftAndThrow/ThrowableCar")->GetTransform().Position() - overhead;
  EXPECT_GE(Dot(flown, facing), 10.0f);
  EXPECT_LT(std::fabs(Dot(flown, Cross(Vec3::Up(), facing))), 2.0f) << "straight along the facing";
  // It lands against the LiftCar within the flight's last half second: one blow so far.
  EXPECT_FLOAT_EQ(Get<HealthController>("LiftAndThrow/LiftCarTarget")->power, 200);
}

TEST_F(LiftAndThrow, AnOfferLapsesWhenTheHeroLeavesPlayBesideTheCar) {
  StandBesideTheCar();
  EXPECT_TRUE(Shown(kLift));
  Find("Hero0")->SetActive(false);  // as into a car: leaving play ends contacts without an exit report
  Frames(2);
  EXPECT_FALSE(Shown(kLift));
  Get<CarLift>("CarLift")->LiftCar();
  Frames(2);
  EXPECT_FALSE(Get<CarLift>("CarLift")->Carrying());
  EXPECT_EQ(Find("LiftAndThrow/ThrowableCar")->GetTransform().Parent(),
            &Find("LiftAndThrow")->GetTransform());
}

TEST_F(LiftAndThrow, TheMonsterCarriesTheCarOverItsOwnTallerHead) {
  StandBesideTheCar();
  Level().ActiveNewMonster();
  Frames(3);
  ASSERT_TRUE(Shown(kLift));
  ASSERT_EQ(Click(kLift), "");
  RunFor(1);
  float carried = Find("Monster/LiftHold/ThrowableCar")->GetTransform().Position().y;
  EXPECT_NEAR(carried - Find("Monster")->GetTransform().Position().y, 3.2f + 0.15f, 0.05f);
}

// The throwable car and the cars it is thrown at each wear a paint that no traffic car wears.
TEST_F(LiftAndThrow, TheThrowableCarAndItsTargetLookApartFromTrafficAndEachOther) {
  Load(1);
  Frames(1);
  std::set<std::string> paints;
  for (const MaterialAsset& paint : Get<TrafficSpawner>("Traffic")->paints) paints.insert(paint.name);
  std::string throwable = Get<MeshRenderer>("LiftAndThrow/ThrowableCar/Model/Body")->materials.at(0).name;
  std::string target = Get<MeshRenderer>("LiftAndThrow/LiftCarTarget/Model/Body")->materials.at(0).name;
  EXPECT_NE(throwable, target);
  EXPECT_FALSE(paints.count(throwable)) << throwable;
  EXPECT_FALSE(paints.count(target)) << target;
}
