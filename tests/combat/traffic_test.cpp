// Traffic cars on a small walled loop: they follow their route round in order, stop behind a car
// in their way, are carried cheaply while far from the camera, and a weapon turns one into its
// wreck.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/traffic_car.h"
#include "combat/traffic_carry.h"
#include "combat/traffic_spawner.h"
#include "combat/weapon_damage.h"
#include "platform/audio.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/car_driver.h"
#include "platform/navigation.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A 120 x 80 m yard walled round, a block in the middle, and a rectangular route P0..P3 round the
// block, 220 m long. One test car of traffic is spread over it: it starts at P2, heading for P3.
std::string Yard(const std::string& extra) {
  return R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [120, 1, 80], "center": [0, -0.5, 0]}]},
    {"name": "WallS", "position": [0, 1.5, -39], "components": [{"type": "BoxCollider", "size": [120, 3, 2]}]},
    {"name": "WallN", "position": [0, 1.5, 39], "components": [{"type": "BoxCollider", "size": [120, 3, 2]}]},
    {"name": "WallW", "position": [-59, 1.5, 0], "components": [{"type": "BoxCollider", "size": [2, 3, 80]}]},
    {"name": "WallE", "position": [59, 1.5, 0], "components": [{"type": "BoxCollider", "size": [2, 3, 80]}]},
    {"name": "Block", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [50, 3, 20]}]},
    {"name": "Loop", "children": [{"name": "P0", "position": [-35, 0, -20]}, {"name": "P1", "position": [-35, 0, 20]},
                                  {"name": "P2", "position": [35, 0, 20]}, {"name": "P3", "position": [35, 0, -20]}]},
    {"name": "Traffic", "components": [{"type": "TrafficSpawner", "carCount": 1, "routes": ["Loop"],
      "kinds": [{"car": "template:TestCar", "wreck": "template:TestWreck"}]}]})" +
         extra + "]}";
}
}  // namespace

class Traffic : public RuntimeTest {
 protected:
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = RuntimeTest::MakeOptions();
    o.contentDir = std::string(TEST_DATA_DIR) + "/cars";
    return o;
  }
  GameObject* Car() { return Find("Traffic/Traffic1"); }
  TrafficCar& Driving() { return *Car()->GetComponent<TrafficCar>(); }
};

TEST_F(Traffic, DrivesItsRouteRoundInOrderAndAgain) {
  LoadScene(Yard(""));
  Frames(2);
  ASSERT_NE(Car(), nullptr);
  EXPECT_EQ(Driving().RouteLength(), 4);
  std::vector<std::string> aimed;
  int sinceChange = 0;
  Vec3 firstSent;
  for (int frame = 0; frame < 60 * 45 && aimed.size() < 6; ++frame) {
    Frames(1);
    std::string name = Driving().destination->Name();
    if (aimed.empty() || aimed.back() != name) aimed.push_back(name), sinceChange = 0;
    // The agent plans for each route point in turn, sent a frame after the car takes it up, and
    // keeps that plan while the car drives on toward the same point.
    Vec3 sent = Driving().agent->Destination();
    if (++sinceChange == 3) {
      Vec3 point = Driving().destination->GetTransform().Position();
      EXPECT_LT(Distance(Vec3{sent.x, 0, sent.z}, Vec3{point.x, 0, point.z}), 1.5f) << name;
      firstSent = sent;
    } else if (sinceChange > 3) {
      ASSERT_EQ(sent, firstSent) << name << ": sent again " << sinceChange << " frames on";
    }
  }
  // From P3 (ahead of where it was placed) round the loop and on to P3 a second time.
  EXPECT_EQ(aimed, (std::vector<std::string>{"P3", "P0", "P1", "P2", "P3", "P0"}));
  // Round the block on the road: it never stopped against a wall or the block.
  EXPECT_GT(Car()->GetComponent<CarController>()->speed, 15);
}

TEST_F(Traffic, StopsBehindACarInItsWayWithoutTouchingIt) {
  LoadScene(Yard(
      R"(, {"template": "TestCar", "name": "Parked", "position": [35, 0.4, 0], "rotation": [0, 180, 0]})"));
  Frames(30);
  Vec3 parkedAt = Find("Parked")->GetTransform().Position();
  Frames(60 * 10);
  Vec3 at = Car()->GetTransform().Position();
  EXPECT_LT(Car()->GetComponent<CarController>()->speed, 1);
  EXPECT_GT(Distance(at, Find("Parked")->GetTransform().Position()), 5.0f);  // two 4.2 m cars, a gap
  EXPECT_LT(at.z, 20 - 5.0f);                                                // it had set off
  EXPECT_LT(Distance(parkedAt, Find("Parked")->GetTransform().Position()), 0.2f);
}

TEST_F(Traffic, AWeaponLeavesTheWreckWhereTheCarStood) {
  LoadScene(Yard(R"(, {"name": "Weapon", "active": false, "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "SphereCollider", "isTrigger": true, "radius": 1.5},
      {"type": "AudioSource", "clip": "sound:tone", "playOnStart": false},
      {"type": "WeaponDamage", "OtherTag": "Enemy", "damage": 25, "CarExplosion": "Weapon:AudioSource"}]})"));
  Frames(60);
  Vec3 at = Car()->GetTransform().Position();
  Find("Weapon")->GetTransform().SetPosition(at + Vec3{0, 1, 0});
  Find("Weapon")->SetActive(true);
  Frames(3);
  EXPECT_EQ(Car(), nullptr);
  GameObject* wreck = Find("TestWreck");
  ASSERT_NE(wreck, nullptr);
  EXPECT_LT(Distance(wreck->GetTransform().Position(), at), 1.5f);
  EXPECT_EQ(Get<AudioSource>("Weapon")->PlayCount(), 1);
  EXPECT_TRUE(Log::CapturedContains("Car hit"));
}

// A traffic car given no route points has nothing to aim at: it stays parked, and nothing fails.
TEST_F(Traffic, ACarWithoutRoutePointsStaysWhereItIs) {
  LoadScene(Yard(R"(, {"name": "NoRoute"})"));
  GameObject* car = Instantiate(TemplateAsset{"TestCar"}, {-35, 0.4f, 0}, {});
  Rt().CreateObject("Navigator", &car->GetTransform())->AddComponent<NavAgent>()->speed = 0;
  car->AddComponent<CarDriver>();
  car->AddComponent<TrafficCar>()->MovingPoints = Find("NoRoute");
  Frames(60 * 3);
  EXPECT_EQ(car->GetComponent<TrafficCar>()->RouteLength(), 0);
  EXPECT_LT(Distance(car->GetTransform().Position(), {-35, 0.4f, 0}), 0.5f);
  EXPECT_FALSE(Log::CapturedContains("TrafficCar")) << "a fault in its hooks is logged by name";
}

// Pausing halts this car where it is and route following for every traffic car; resuming goes on.
TEST_F(Traffic, PauseHaltsTheCarAndResumeDrivesOn) {
  LoadScene(Yard(""));
  Frames(60 * 3);
  Driving().PauseMovement();
  EXPECT_FALSE(TrafficCar::canMove);
  Frames(60 * 4);
  Vec3 halted = Car()->GetTransform().Position();
  Frames(60);
  EXPECT_LT(Distance(halted, Car()->GetTransform().Position()), 0.1f);
  Driving().ResumeMovement();
  EXPECT_TRUE(TrafficCar::canMove);
  Frames(60 * 3);
  EXPECT_GT(Distance(halted, Car()->GetTransform().Position()), 5.0f);
}

// Far from the camera the car is carried along its route as a kinematic body, out of the crowd;
// once the camera is near, it drives on on its wheels at the speed and place it had, without a
// jump, planning with the crowd again. The camera looks down on the whole yard, so the car is
// moved on every physics step.
TEST_F(Traffic, AFarCarIsCarriedAlongItsRouteAndDrivesOnUnderPhysicsWhenNear) {
  LoadScene(Yard(
      R"(, {"name": "Eye", "position": [-52, 150, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]})"));
  Frames(2);
  Driving().physicsRadius = 25;  // the west leg P0..P1 is within it, the rest of the loop beyond
  Rigidbody& body = *Car()->GetComponent<Rigidbody>();
  CarController& car = *Car()->GetComponent<CarController>();
  for (int i = 0; i < 60 * 3 && !Driving().IsCarried(); ++i) Frames(1);
  ASSERT_TRUE(Driving().IsCarried());
  EXPECT_TRUE(body.isKinematic);
  EXPECT_FALSE(Driving().agent->IsOnMesh()) << "a carried car plans with nobody";
  float rideHeight = Car()->GetTransform().Position().y;

  std::vector<std::string> aimed;
  Vec3 last = Car()->GetTransform().Position();
  float lastKmh = car.speed;
  while (Driving().IsCarried() && Rt().Time().time < 60) {
    Frames(1);
    Vec3 at = Car()->GetTransform().Position();
    ASSERT_LT(Distance(at, last), 0.5f);  // 40 km/h is 0.19 m a frame
    ASSERT_NEAR(at.y, rideHeight, 0.01f);
    ASSERT_FALSE(std::fabs(at.x) < 26 && std::fabs(at.z) < 11) << "drove into the block";
    last = at, lastKmh = car.speed;
    std::string name = Driving().destination->Name();
    if (aimed.empty() || aimed.back() != name) aimed.push_back(name);
  }
  ASSERT_FALSE(Driving().IsCarried()) << "never came near";
  EXPECT_EQ(aimed, (std::vector<std::string>{"P3", "P0", "P1"}));  // round the east and south sides
  EXPECT_FALSE(body.isKinematic);
  EXPECT_TRUE(Driving().agent->IsOnMesh());
  Vec3 planned = Driving().agent->Destination(), p1 = Find("Loop/P1")->GetTransform().Position();
  EXPECT_LT(Distance(Vec3{planned.x, 0, planned.z}, p1), 1.5f) << "planning for the point it aims at";
  EXPECT_GT(lastKmh, 15);
  EXPECT_NEAR(body.Velocity().Length() * 3.6f, lastKmh, 2);

  for (int i = 0; i < 30; ++i) {
    Frames(1);
    Vec3 at = Car()->GetTransform().Position();
    EXPECT_LT(Distance(at, last), 0.5f) << "frame " << i;
    EXPECT_NEAR(car.speed, lastKmh, 5) << "frame " << i;
    last = at, lastKmh = car.speed;
  }
  Frames(60 * 4);
  EXPECT_FALSE(Driving().IsCarried());
  EXPECT_GT(car.speed, 15);
  EXPECT_EQ(Driving().destination->Name(), "P2");  // up the west side, under physics
  for (int i = 0; i < car.Vehicle().WheelCount(); ++i)
    EXPECT_TRUE(car.Vehicle().WheelContact(i).onGround) << i;
}

// Out of the camera's sight a carried car moves in strides of a few physics steps; in sight, on
// every step. Either way it keeps the same pace along its way.
TEST_F(Traffic, AnUnseenCarriedCarMovesInStridesAtThePaceItKeepsInSight) {
  struct Run {
    int framesMoved = 0;
    Vec3 reached;
  };
  auto run = [&](const std::string& eye) {
    LoadScene(Yard(R"(, {"name": "Eye", "components": [{"type": "Camera"}], )" + eye + "}"));
    Frames(2);
    Driving().physicsRadius = 25;
    Run r;
    Vec3 last = Car()->GetTransform().Position();
    for (int i = 0; i < 60 * 5; ++i) {
      Frames(1);
      EXPECT_TRUE(Driving().IsCarried());
      Vec3 at = Car()->GetTransform().Position();
      r.framesMoved += i >= 60 * 4 && Distance(at, last) > 1e-4f ? 1 : 0;  // in the last second
      last = at;
    }
    r.reached = last;
    return r;
  };
  Run seen = run(R"("position": [-52, 150, 0], "rotation": [90, 0, 0])");   // looking down on the yard
  Run unseen = run(R"("position": [-52, 3, 0], "rotation": [0, 180, 0])");  // looking away from it
  EXPECT_GE(seen.framesMoved, 48);                                          // 50 physics steps a second
  EXPECT_LE(unseen.framesMoved, 50 / TrafficCarry::kUnseenStride + 1);
  EXPECT_LT(Distance(seen.reached, unseen.reached), 1.5f);
}

// A carried car is kinematic, so nothing in the physics stops it: it stops short of a character
// (the hero's capsule or a fighter's kinematic one) standing in its lane, waits while they stand
// there, and drives on once they have gone.
TEST_F(Traffic, ACarriedCarStopsShortOfACharacterInItsWayAndDrivesOnWhenItGoes) {
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "a fighter's capsule" : "a character capsule");
    const std::string body = kinematic ? R"({"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                       {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]})"
                                       : R"({"type": "CharacterController", "center": [0, 1, 0]})";
    // On the east leg, where the car heads from P2 to P3 and the camera is far.
    LoadScene(Yard(R"(, {"name": "Eye", "position": [-52, 3, 0], "components": [{"type": "Camera"}]},
                      {"name": "Walker", "position": [35, 0.05, 0], "components": [)" +
                   body + "]}"));
    Frames(2);
    Driving().physicsRadius = 25;
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
      Frames(1);
      ASSERT_TRUE(Driving().IsCarried());
      closest = std::min(closest, Car()->GetTransform().Position().z);
    }
    const float front = 2.1f, walkerRadius = 0.4f;
    EXPECT_GT(closest, front + walkerRadius) << "drove into the walker";
    EXPECT_LT(closest, front + walkerRadius + 4) << "stopped far short";
    EXPECT_LT(Car()->GetComponent<CarController>()->speed, 0.5f);
    Find("Walker")->SetActive(false);
    Frames(60 * 4);
    EXPECT_LT(Car()->GetTransform().Position().z, -5.0f) << "drove on";
  }
}

// From its first frame a new car plans for the route point it was placed to head for, and steers
// along its lane toward it: never, even for a frame, toward anywhere else (the world's origin,
// inside the block here, was once where a new car's agent was sent first).
TEST_F(Traffic, ANewCarHeadsForItsFirstRoutePointFromItsFirstFrame) {
  LoadScene(Yard(""));
  Frames(1);  // the spawner places its cars
  ASSERT_NE(Car(), nullptr);
  Vec3 heading = Car()->GetTransform().Forward();
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    Frames(1);
    Vec3 aimed = Driving().destination->GetTransform().Position();
    Vec3 sent = Driving().agent->Destination();
    EXPECT_LT(Distance(Vec3{sent.x, 0, sent.z}, Vec3{aimed.x, 0, aimed.z}), 1.5f) << sent.x << " " << sent.z;
    Vec3 toSteer = Get<CarDriver>("Traffic/Traffic1")->target->Position() - Car()->GetTransform().Position();
    toSteer.y = 0;
    EXPECT_GT(Dot(toSteer.Normalized(), heading), 0.95f) << toSteer.x << " " << toSteer.z;
  }
}
