// The car controller on the walled test track: top speed, braking distance, hard turns, the
// standing rule with the reverse gear, a flipped car righting itself, and a parked car's sleep.
#include <cmath>
#include <functional>
#include <vector>

#include "platform/physics.h"
#include "tests/platform/kits/car_track.h"

namespace {
constexpr float kStraightZ = -45;  // on the south straight, 15 m from the block and 35 m from the wall
}

TEST_F(CarTrackTest, FullThrottleReachesTopSpeedOnAStraightLineAndNoFaster) {
  LoadTrack("[" + CarAt("Car", -140, kStraightZ, 90) + "]");
  CarController& car = Car();
  car.throttle = 1;
  float fastest = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    Frames(1);
    fastest = std::max(fastest, car.speed);
    ASSERT_NEAR(CarPose().Position().z, kStraightZ, 0.5f) << "frame " << i;
  }
  EXPECT_GT(car.speed, 0.93f * car.TopSpeed());
  EXPECT_LE(fastest, car.TopSpeed() + 0.5f);
  EXPECT_NEAR(CarPose().Forward().x, 1, 0.01f);
  EXPECT_GT(CarPose().Position().x, -40);
}

TEST_F(CarTrackTest, FullBrakeFromTopSpeedStopsWithinTheSetDistance) {
  LoadTrack("[" + CarAt("Car", -140, kStraightZ, 90) + "]");
  CarController& car = Car();
  car.throttle = 1;
  DriveUntil(car, 0.95f * car.TopSpeed(), 15);
  ASSERT_GT(car.speed, 0.95f * car.TopSpeed());
  car.throttle = 0;
  car.brake = 1;
  float from = CarPose().Position().x;
  for (int i = 0; i < 60 * 8 && !car.IsStanding(); ++i) Frames(1);
  EXPECT_TRUE(car.IsStanding());
  EXPECT_LE(CarPose().Position().x - from, car.brakeDistance);
  EXPECT_NEAR(CarPose().Position().z, kStraightZ, 0.5f);  // straight, no spin
}

TEST_F(CarTrackTest, FullLockAtSpeedTurnsRightWithoutRolling) {
  // Close to the block, so that the circle to the right stays clear of the outer wall.
  LoadTrack("[" + CarAt("Car", -140, -33, 90) + "]");
  CarController& car = Car();
  Vec3 right = CarPose().Right();
  car.throttle = 1;
  DriveUntil(car, 70, 10);
  car.steer = 1;
  float leastUp = 1;
  for (int i = 0; i < 60 * 3; ++i) {
    Frames(1);
    leastUp = std::min(leastUp, CarPose().Up().y);
  }
  EXPECT_GT(leastUp, std::cos(12 * kDegToRad));  // leans, never tips
  for (int i = 0; i < car.Vehicle().WheelCount(); ++i) {
    // The contact read that skips placing the wheel agrees with the full one, in a lean.
    RaycastWheelState contact = car.Vehicle().WheelContact(i), full = car.Vehicle().Wheel(i);
    EXPECT_TRUE(full.onGround) << i;
    EXPECT_EQ(contact.onGround, full.onGround) << i;
    EXPECT_FLOAT_EQ(contact.compression, full.compression) << i;
    EXPECT_FLOAT_EQ(contact.grip, full.grip) << i;
  }
  // Turning right: the path bends toward the car's right-hand side at the start.
  EXPECT_LT(Dot(CarPose().Forward(), Vec3::Right()), 0);  // more than half way round
  EXPECT_GT(Dot(CarPose().Position() - Vec3{-140, 0, -33}, right), 15);
}

TEST_F(CarTrackTest, BrakeReversesOnlyOnceTheCarStands) {
  LoadTrack("[" + CarAt("Car", -140, kStraightZ, 90) + "]");
  CarController& car = Car();
  car.throttle = 1;
  DriveUntil(car, 30, 5);
  car.throttle = 0;
  car.brake = 1;
  int framesMovingForward = 0;
  while (car.gear > 0 && framesMovingForward < 600) {
    Frames(1);
    ++framesMovingForward;
    // Still rolling forward faster than the standing limit: the brake only brakes.
    if (car.gear < 0) {
      EXPECT_LE(std::fabs(car.Vehicle().ForwardSpeedKmh()), CarController::kStandingSpeed + 0.5f);
    }
  }
  ASSERT_EQ(car.gear, -1);
  float stoppedAt = CarPose().Position().x;
  Frames(120);
  EXPECT_LT(CarPose().Position().x, stoppedAt - 1);  // backing up
  EXPECT_LE(car.speed, car.reverseSpeed + 0.5f);
  car.brake = 0;
  car.throttle = 1;  // throttle while backing up brakes first, then drives forward
  Frames(240);
  EXPECT_EQ(car.gear, 1);
  EXPECT_GT(car.Vehicle().ForwardSpeedKmh(), 5);
}

TEST_F(CarTrackTest, StandingMeansOneKmhOrLess) {
  LoadTrack("[" + CarAt("Car", -140, kStraightZ, 90) + "]");
  CarController& car = Car();
  for (auto [kmh, standing] : {std::pair{0.0f, true}, {1.0f, true}, {1.01f, false}, {30.0f, false}}) {
    car.speed = kmh;
    EXPECT_EQ(car.IsStanding(), standing) << kmh;
  }
}

TEST_F(CarTrackTest, AFlippedCarRightsItselfAfterThreeSeconds) {
  LoadTrack(R"([{"template": "TestCar", "name": "Car", "position": [0, 2, -45], "rotation": [0, 90, 180]}])");
  CarController& car = Car();
  RunFor(2.0);
  EXPECT_LT(CarPose().Up().y, 0);  // on its roof and still there
  RunFor(3.0);
  EXPECT_GT(CarPose().Up().y, 0.98f);
  EXPECT_NEAR(CarPose().Forward().x, 1, 0.05f);  // keeps its heading
  for (int i = 0; i < car.Vehicle().WheelCount(); ++i) EXPECT_TRUE(car.Vehicle().Wheel(i).onGround) << i;
  car.throttle = 1;  // and drives on
  RunFor(2.0);
  EXPECT_GT(car.speed, 10);
}

// A car nobody drives goes to sleep standing on its wheels, sinks no further while asleep, and
// wakes for whatever disturbs it.
TEST_F(CarTrackTest, AParkedCarSleepsOnItsWheelsAndWakesWhenDisturbed) {
  struct Case {
    const char* what;
    std::function<void(CarController&)> disturb;
  };
  const std::vector<Case> cases = {
      {"hit by a box",
       [](CarController& car) {
         const Transform& t = car.GetTransform();
         GameObject* box = Runtime::Get().CreateObject("Box");
         box->GetTransform().SetPosition(t.Position() + t.Right() * 2.5f + Vec3{0, 0.8f, 0});
         box->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
         auto* body = box->AddComponent<Rigidbody>();
         body->mass = 300;
         body->useGravity = false;
         body->SetVelocity(t.Right() * -10.0f);
       }},
      {"got into", [](CarController& car) { car.controlled = true; }},
      {"given throttle by a driver", [](CarController& car) { car.throttle = 1; }},
      {"moved by a script",
       [](CarController& car) {
         car.GetTransform().SetPosition(car.GetTransform().Position() + Vec3{0, 0, 3});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadTrack("[" + CarAt("Car", -140, kStraightZ, 90) + "]");
    CarController& car = Car();
    car.Park();
    RunFor(4.0);
    ASSERT_TRUE(car.IsAsleep());
    float height = CarPose().Position().y;
    EXPECT_GT(height, 0.1f);  // on its springs, not on its belly
    for (int i = 0; i < car.Vehicle().WheelCount(); ++i)
      EXPECT_TRUE(car.Vehicle().WheelContact(i).onGround) << i;
    RunFor(3.0);
    EXPECT_TRUE(car.IsAsleep());
    EXPECT_NEAR(CarPose().Position().y, height, 1e-4f);
    EXPECT_EQ(car.speed, 0);

    c.disturb(car);
    Frames(20);
    EXPECT_FALSE(car.IsAsleep());
    EXPECT_GT(CarPose().Position().y, height - 0.05f);  // back on its wheels at once
  }
}

// A car whose collider leaves play loses the body under its wheels: nothing reads the old body
// meanwhile, and with its collider back it stands on new wheels and drives on.
TEST_F(CarTrackTest, ACarWhoseColliderComesBackDrivesOnNewWheels) {
  LoadTrack("[" + CarAt("Car", -140, kStraightZ, 90) + "]");
  CarController& car = Car();
  car.throttle = 1;
  RunFor(1.0);
  auto* collider = Get<BoxCollider>("Car");
  collider->SetEnabled(false);
  Frames(30);
  EXPECT_FALSE(car.HasWheels());
  EXPECT_FALSE(car.IsAsleep());
  collider->SetEnabled(true);
  RunFor(2.0);
  ASSERT_TRUE(car.HasWheels());
  EXPECT_GT(car.speed, 20);
  for (int i = 0; i < car.Vehicle().WheelCount(); ++i)
    EXPECT_TRUE(car.Vehicle().WheelContact(i).onGround) << i;
}
