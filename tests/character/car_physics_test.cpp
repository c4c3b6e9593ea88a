// The car body's own physics over a real physics world: the hover lift by depth below the hover
// height and where it holds the car, the height keys, the engine switch and what F, Space and the
// push keys do with the engine off, the turn toward the camera, and the kill of a struck framework
// character above fatal speed; a wing's lift with the square of the speed, and the decorative
// wheel's fixed spin per frame.
#include "character/car_physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "character/character_ragdoll_controller.h"
#include "character/wheel_rotation.h"
#include "character/wing.h"
#include "platform/input.h"
#include "platform/kits/car_driver.h"
#include "platform/kits/car_engine_sound.h"
#include "platform/rendering.h"
#include "tests/character/character_rig.h"
#include "tests/support/runtime_fixture.h"

namespace {

constexpr float kGravity = 9.81f;
constexpr float kStep = 0.02f;  // one physics step per frame at this frame time

// A 1000 kg body `height` metres over the ground (its box sits above its origin), hovering with
// the engine on; `gravity` says whether it falls. Its full lift is twice its weight.
std::string HoverScene(float height, bool gravity, const std::string& extra = "") {
  return R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "View", "components": [{"type": "Camera"}, {"type": "CameraController", "angleH": 90}]},
  {"name": "Car", "layer": 8, "position": [0, )" +
         std::to_string(height) + R"(, 0], "components": [
      {"type": "Rigidbody", "mass": 1000, "useGravity": )" +
         (gravity ? "true" : "false") + R"(, "freezeRotation": true},
      {"type": "BoxCollider", "size": [1, 0.5, 2], "center": [0, 0.5, 0]},
      {"type": "CarPhysics", "mask": 1, "levitationHeight": 2, "forceMultiplyer": 2000, "floatingCar": true,
       "hoverAllowed": true, "cameraController": "View:CameraController", "jumpForce": [0, 50000, 0])" +
         extra + R"(}]}]})";
}

class CarBody : public RuntimeTest {
 protected:
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = RuntimeTest::MakeOptions();
    o.frameTime = kStep;
    return o;
  }
  void TearDown() override {
    SimulatedInput::ReleaseAll();
    RuntimeTest::TearDown();
  }
  // A weightless 500 kg body with a wing two nodes below it, and a wing on its own.
  void LoadWings() {
    LoadScene(R"({"objects": [
      {"name": "Car", "components": [{"type": "Rigidbody", "mass": 500, "useGravity": false, "freezeRotation": true},
          {"type": "BoxCollider", "size": [1, 1, 2]}],
       "children": [{"name": "Rear", "children": [{"name": "Wing", "components": [
           {"type": "Wing", "liftCoefficient": 2}]}]}]},
      {"name": "Loose", "components": [{"type": "Wing", "liftCoefficient": 2}]}]})");
  }
  CarPhysics& Physics() { return *Get<CarPhysics>("Car"); }
  Rigidbody& Body() { return *Get<Rigidbody>("Car"); }
  float Height() { return Find("Car")->GetTransform().Position().y; }
  // Vertical speed after the first frame's force has had its physics step.
  float RiseAfterOneStep() {
    Physics().engineOn = true;
    Frames(2);
    return Body().Velocity().y;
  }
};

TEST_F(CarBody, LiftGrowsWithTheSquareRootOfTheDepthBelowTheHoverHeight) {
  struct Case {
    float height;
    float liftShare;  // of the full lift
  };
  // h = 2: 1 m up is half deep (√0.5); at h exactly or above it, nothing.
  for (Case c : {Case{1, std::sqrt(0.5f)}, Case{0.5f, std::sqrt(0.75f)}, Case{2, 0}, Case{3, 0}}) {
    SCOPED_TRACE(c.height);
    LoadScene(HoverScene(c.height, false));
    EXPECT_NEAR(Physics().localArchimedesForce.y, 2 * 1000 * kGravity, 1);
    EXPECT_NEAR(RiseAfterOneStep(), c.liftShare * 2 * kGravity * kStep, 1e-3f);
  }
}

TEST_F(CarBody, SettlesAtThreeQuartersOfTheHoverHeight) {
  LoadScene(HoverScene(0.2f, true));
  Physics().engineOn = true;
  RunFor(12);
  EXPECT_NEAR(Height(), 1.5f, 0.02f);
  EXPECT_NEAR(Body().Velocity().Length(), 0, 0.02f);
}

TEST_F(CarBody, ShiftAndControlMoveTheHoverHeightButNeverBelowZero) {
  LoadScene(HoverScene(1, false));
  Physics().engineOn = true;
  SimulatedInput::KeyDown(KeyCode::LeftShift);
  Frames(3);
  EXPECT_NEAR(Physics().levitationHeight, 2.3f, 1e-4f);
  SimulatedInput::KeyUp(KeyCode::LeftShift);

  Physics().levitationHeight = 0.05f;
  SimulatedInput::KeyDown(KeyCode::LeftControl);
  Frames(2);
  EXPECT_EQ(Physics().levitationHeight, 0);
  // With no hover height left the car is no longer lifted.
  Body().SetVelocity({});
  Frames(2);
  EXPECT_EQ(Body().Velocity().y, 0);
}

TEST_F(CarBody, FAndSpaceActOnlyWithTheEngineOnAndFOnlyWhereHoverIsAllowed) {
  struct Case {
    bool engineOn, hoverAllowed;
    bool toggles, jumps;
  };
  for (Case c :
       {Case{false, true, false, false}, Case{true, false, false, true}, Case{true, true, true, true}}) {
    SCOPED_TRACE(std::to_string(c.engineOn) + " " + std::to_string(c.hoverAllowed));
    // Well above the hover height, so only the jump moves it.
    LoadScene(HoverScene(5, false, R"(, "floatingCar": false)"));
    Physics().engineOn = c.engineOn;
    Physics().hoverAllowed = c.hoverAllowed;
    SimulatedInput::Tap(KeyCode::F);
    SimulatedInput::Tap(KeyCode::Space);  // a frame after F
    Frames(3);
    EXPECT_EQ(Physics().floatingCar, c.toggles);
    EXPECT_NEAR(Body().Velocity().y, c.jumps ? 50000.0f / 1000 * kStep : 0, 1e-4f);
  }
}

TEST_F(CarBody, PushKeysDoNothingWithTheEngineOff) {
  LoadScene(HoverScene(1, false));
  SimulatedInput::KeyDown(KeyCode::W);
  SimulatedInput::KeyDown(KeyCode::LeftShift);
  Frames(5);
  EXPECT_FALSE(Physics().isMove);
  EXPECT_EQ(Physics().levitationHeight, 2);
  EXPECT_EQ(Body().Velocity().Length(), 0);
}

TEST_F(CarBody, HoveringCarTurnsTowardTheCameraAndKeepsItsHeadingWhenTheKeysLetGo) {
  LoadScene(HoverScene(1, false));
  Physics().engineOn = true;
  Frames(1);
  // No heading yet: the car keeps facing +z.
  EXPECT_NEAR(Find("Car")->GetTransform().Forward().z, 1, 1e-4f);
  SimulatedInput::KeyDown(KeyCode::D);
  Frames(1);
  EXPECT_TRUE(Physics().isMove);
  EXPECT_NEAR(Distance(Physics().horizontalForward, Vec3{1, 0, 0}), 0, 1e-4f);
  SimulatedInput::KeyUp(KeyCode::D);
  Frames(120);
  EXPECT_FALSE(Physics().isMove);
  EXPECT_NEAR(Distance(Physics().horizontalForward, Vec3{1, 0, 0}), 0, 1e-4f);
  EXPECT_NEAR(Find("Car")->GetTransform().Forward().x, 1, 1e-3f);
  EXPECT_NEAR(Physics().rotateSmoothness, 1, 1e-3f);
}

TEST_F(CarBody, WingLiftsTheBodyAboveItWithTheSquareOfItsSpeed) {
  for (float speed : {0.0f, 5.0f, 10.0f}) {
    SCOPED_TRACE(speed);
    LoadWings();
    EXPECT_EQ(Get<Wing>("Car/Rear/Wing")->body.Get(), Get<Rigidbody>("Car"));
    EXPECT_FALSE(Get<Wing>("Loose")->body);
    auto& body = *Get<Rigidbody>("Car");
    body.SetVelocity({speed, 0, 0});
    Frames(2);  // the first frame's lift lands in the second frame's physics step
    EXPECT_NEAR(body.Velocity().y, 2 * speed * speed / 500 * kStep, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, speed, 1e-4f);
  }
}

class DecorativeWheel : public RuntimeTest {};

TEST_F(DecorativeWheel, SpinsByTheFirstFrameTimeEveryFrameEvenWhilePaused) {
  LoadScene(R"({"objects": [{"name": "Wheel", "components": [{"type": "WheelRotation"}]}]})");
  Frames(1);
  auto& wheel = *Get<WheelRotation>("Wheel");
  EXPECT_NEAR(wheel.speed, 1.0f / 60, 1e-6f);
  Time::SetTimeScale(0.001f);
  Vec3 before = Find("Wheel")->GetTransform().Forward();
  Frames(3);
  Vec3 after = Find("Wheel")->GetTransform().Forward();
  // Three frames of 500/60 degrees about x, time scale or not.
  EXPECT_NEAR(std::acos(std::clamp(Dot(before, after), -1.0f, 1.0f)) * 180 / 3.14159265f, 25, 1e-2f);
  EXPECT_NEAR(after.x, 0, 1e-5f);
}

class PlayerCarEngine : public RuntimeTest {
 protected:
  // The material the car model's lamps wear: lit only while someone drives.
  std::string LampMaterial(const std::string& car) {
    return Get<MeshRenderer>(car + "/Model/Trim")->materials.at(0).name;
  }
};

TEST_F(PlayerCarEngine, StartAndStopHandControlSoundAndHeadlights) {
  LoadScene(R"({"objects": [{"template": "DrivableSedan", "name": "Car"}]})");
  Frames(2);
  auto& physics = *Get<CarPhysics>("Car");
  auto& controller = *Get<CarController>("Car");
  auto& sound = *Get<CarEngineSound>("Car");
  const std::string dark = "models/car_trim_parked", lit = "models/car_trim";
  EXPECT_FALSE(Find("Car/Headlights")->ActiveSelf());
  EXPECT_EQ(LampMaterial("Car"), dark) << "an empty car's lamps do not glow";
  EXPECT_EQ(physics.jumpForce.Length(), 0);  // a player's car does not jump
  physics.StartEngine();
  Frames(1);
  EXPECT_TRUE(physics.engineOn);
  EXPECT_TRUE(controller.controlled);
  EXPECT_TRUE(sound.IsRunning());
  EXPECT_TRUE(Find("Car/Headlights")->ActiveSelf());
  EXPECT_EQ(LampMaterial("Car"), lit);
  physics.OffEngine();
  Frames(1);
  EXPECT_FALSE(physics.engineOn);
  EXPECT_FALSE(controller.controlled);
  EXPECT_FALSE(sound.IsRunning());
  EXPECT_FALSE(Find("Car/Headlights")->ActiveSelf());
  EXPECT_EQ(LampMaterial("Car"), dark);
}

TEST_F(PlayerCarEngine, AComputerDriverLightsTheLampsOfTheCarItDrives) {
  LoadScene(R"({"objects": [{"template": "DrivableHatchback", "name": "Parked"},
    {"template": "DrivableHatchback", "name": "Driven", "position": [10, 0, 0]}]})");
  Find("Driven")->AddComponent<CarDriver>();
  Frames(2);
  EXPECT_EQ(LampMaterial("Parked"), "models/car_trim_parked");
  EXPECT_EQ(LampMaterial("Driven"), "models/car_trim");
  EXPECT_FALSE(Find("Driven/Headlights")->ActiveSelf()) << "the beams stay with the engine switch";
}

class CarStrike : public RuntimeTest {
 protected:
  // A 1500 kg car body 6 m behind the framework character, sliding at it along +z.
  void Load(float fatalSpeed) {
    LoadScene(CharacterRigScene(R"(, {"name": "Car", "position": [0, 0.1, -6], "components": [
        {"type": "Rigidbody", "mass": 1500, "useGravity": false, "freezeRotation": true},
        {"type": "BoxCollider", "size": [1.8, 1.2, 4], "center": [0, 0.7, 0]},
        {"type": "CarPhysics", "fatalSpeed": )" +
                                std::to_string(fatalSpeed) + "}]}"));
    Frames(2);
  }
  bool Killed() { return Get<CharacterRagdollController>("Rig/Body")->killTrigger; }
};

TEST_F(CarStrike, KillsTheCharacterOnlyAboveFatalSpeed) {
  for (float fatal : {5.0f, 15.0f}) {
    SCOPED_TRACE(fatal);
    Load(fatal);
    Get<Rigidbody>("Car")->SetVelocity({0, 0, 10});
    RunFor(1.5);
    EXPECT_EQ(Killed(), fatal < 10);
  }
}

TEST_F(CarStrike, ContactAtExactlyFatalSpeedSpares) {
  for (float speed : {8.0f, 8.01f}) {
    SCOPED_TRACE(speed);
    Load(8);
    Get<Rigidbody>("Car")->SetVelocity({0, 0, speed});
    Collision contact;
    contact.collider = Get<Collider>("Rig/Body");
    Get<CarPhysics>("Car")->OnCollisionEnter(contact);
    EXPECT_EQ(Killed(), speed > 8);
  }
}

}  // namespace
