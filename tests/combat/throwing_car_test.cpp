// A throwable car against the "LiftCar" cars it rests on: nothing until it is marked thrown; then
// 100 off each target through its health component's latch, once a second per target, and its
// killing volume switched on once.
#include "combat/health_controller.h"
#include "combat/lift_car_wreck.h"
#include "combat/throwing_car_module.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A car resting against two "LiftCar" cars (400 health each) and one plain "Car" with health.
std::string ThrowScene() {
  auto target = [](const char* name, const char* tag, float x) {
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(x) + R"(, 0, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "BoxCollider", "size": [1.9, 1.4, 4.5]},
      {"type": "Animation", "controller": "controller:lift_car"},
      {"type": "HealthController", "power": 400, "healthBar": ")" +
           name + R"("}]})";
  };
  return R"({"objects": [
    {"name": "Level", "components": [{"type": "GameSystem", "enabled": false}]},
    {"name": "Thrown", "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "BoxCollider", "isTrigger": true, "size": [6.5, 1.7, 4.6]},
      {"type": "ThrowingCarModule", "enemyKiller": "Thrown/Killer"}],
     "children": [{"name": "Killer", "components": [{"type": "BoxCollider", "enabled": false, "isTrigger": true}]}]},
    )" + target("Left", "LiftCar", -3) +
         ",\n" + target("Right", "LiftCar", 3) + ",\n" + target("Parked", "Car", 0) + "]}";
}
}  // namespace

class ThrownCar : public RuntimeTest {
 protected:
  ThrowingCarModule& Car() { return *Get<ThrowingCarModule>("Thrown"); }
  float Power(const char* target) { return Get<HealthController>(target)->power; }
  bool KillerOn() { return Get<BoxCollider>("Thrown/Killer")->Enabled(); }
};

TEST_F(ThrownCar, DealsNothingUntilItIsThrown) {
  LoadScene(ThrowScene());
  RunFor(2);
  EXPECT_FLOAT_EQ(Power("Left"), 400);
  EXPECT_FLOAT_EQ(Power("Right"), 400);
  EXPECT_FALSE(KillerOn());
  EXPECT_FALSE(Car().PlayOnce);
}

TEST_F(ThrownCar, TakesAHundredOffEachLiftCarOnceASecondAndArmsOnce) {
  LoadScene(ThrowScene());
  Frames(2);
  Car().thisCarIsThrown = true;
  Frames(1);
  EXPECT_TRUE(KillerOn());
  EXPECT_TRUE(Car().PlayOnce);
  Get<BoxCollider>("Thrown/Killer")->SetEnabled(false);
  Car().thisCarIsThrown = true;  // marked again: the arming does not run a second time
  Frames(1);
  EXPECT_FALSE(KillerOn());

  RunFor(2.5);  // resting against both the whole time: at about 0, 1 and 2 seconds
  EXPECT_FLOAT_EQ(Power("Left"), 100);
  EXPECT_FLOAT_EQ(Power("Right"), 100);
  EXPECT_FLOAT_EQ(Power("Parked"), 400) << "only cars tagged LiftCar";
}

TEST_F(ThrownCar, ALiftCarBeatenDownGivesWayToItsWreck) {
  LoadScene(ThrowScene());
  Find("Left")->AddComponent<LiftCarWreck>()->wreck = TemplateAsset{"WreckSedan"};
  Frames(2);
  Get<HealthController>("Left")->power = 100;
  Car().thisCarIsThrown = true;
  Frames(3);
  EXPECT_EQ(Find("Left"), nullptr);
  ASSERT_NE(Find("WreckSedan"), nullptr);
  EXPECT_EQ(Find("WreckSedan")->GetTransform().Position(), (Vec3{-3, 0, 0}));
  EXPECT_NE(Find("Right"), nullptr) << "the other target stands, at 300";
}
