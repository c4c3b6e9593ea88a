// Vehicle entry and switching: fists or the gun by the game mode, the car-in button offered by a
// car's entry volume only while the current car stands, the car-out press refused while the car
// rolls, the control sets switching 2 s after either press, and the car volumes choosing the
// current car by their names.
#include <gtest/gtest.h>

#include "character/interaction.h"
#include "combat/car_update.h"
#include "combat/enter_car.h"
#include "combat/play_buttons_hander.h"
#include "platform/kits/car_controller.h"
#include "progress/game_manager.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Three cars in the bridge's list; the first has an entry volume and the car volume "0", the
// others only car volumes named by the test. The hero starts 10 m away from every volume.
std::string EntryScene(const char* mode = "Career", const char* secondVolume = "1",
                       const char* thirdVolume = "2") {
  return std::string(R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "Game_Mode": ")") +
         mode + R"("}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
  {"name": "Hud", "children": [
    {"name": "Punch"}, {"name": "Shoot"}, {"name": "Aim"}, {"name": "CarIn"}, {"name": "CarOut", "active": false},
    {"name": "Joystick"}, {"name": "Kick"}, {"name": "Pedals", "active": false}]},
  {"name": "PlayButtons", "components": [{"type": "PlayButtonsHander", "Punch": "Hud/Punch", "Shoot": "Hud/Shoot",
      "aim": "Hud/Aim", "CarIn": "Hud/CarIn", "CarOut": "Hud/CarOut",
      "TPControll": ["Hud/Joystick", "Hud/Kick"], "CarControll": ["Hud/Pedals"]}]},
  {"name": "Bridge", "components": [{"type": "Interaction", "Car1": ["Car0", "Car1", "Car2"]}]},
  {"name": "Car0", "tag": "Car", "components": [{"type": "CarController"}], "children": [
    {"name": "Entry", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3], "center": [0, 1, 0]},
        {"type": "EnterCar"}]},
    {"name": "0", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3], "center": [0, 1, 0]},
        {"type": "CarUpdate"}]}]},
  {"name": "Car1", "tag": "Car", "position": [20, 0, 0], "components": [{"type": "CarController"}], "children": [
    {"name": ")" +
         secondVolume + R"(", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3],
        "center": [0, 1, 0]}, {"type": "CarUpdate"}]}]},
  {"name": "Car2", "tag": "Car", "position": [-20, 0, 0], "components": [{"type": "CarController"}], "children": [
    {"name": ")" +
         thirdVolume + R"(", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3],
        "center": [0, 1, 0]}, {"type": "CarUpdate"}]}]},
  {"name": "Hero", "tag": "Player", "position": [0, 0, 10], "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
    {"type": "Rigidbody", "mass": 70, "isKinematic": true}]}]})";
}

class VehicleEntry : public RuntimeTest {
 protected:
  void Load(const std::string& scene) {
    ASSERT_EQ(LoadScene(scene), "");
    Frames(2);
  }
  PlayButtonsHander& Buttons() { return *Get<PlayButtonsHander>("PlayButtons"); }
  Interaction& Bridge() { return *Get<Interaction>("Bridge"); }
  bool Shown(const char* widget) { return Find(std::string("Hud/") + widget)->ActiveSelf(); }
  void MoveHero(Vec3 to) {
    Find("Hero")->GetTransform().SetPosition(to);
    RunFor(0.1);
  }
};

TEST_F(VehicleEntry, FistsInTheOpenWorldAndTheGunInACareerLevel) {
  struct Case {
    const char* mode;
    bool punch, aim, haveGun, shootAfterExit;
  };
  for (const Case& c :
       {Case{"Career", false, true, true, true}, Case{"OpenWorld", true, false, false, false}}) {
    SCOPED_TRACE(c.mode);
    Restart();  // the game mode's holder outlives scene loads
    Load(EntryScene(c.mode));
    EXPECT_EQ(Shown("Punch"), c.punch);
    EXPECT_EQ(Shown("Aim"), c.aim);
    EXPECT_FALSE(Shown("Shoot"));
    EXPECT_FALSE(Shown("CarIn"));
    EXPECT_EQ(Buttons().haveGun, c.haveGun);
    Buttons().CarEnter();
    RunFor(2.1);
    EXPECT_FALSE(Shown("Aim") || Shown("Punch") || Shown("Shoot")) << "no fighting in the car";
    Buttons().CarExit();
    RunFor(2.1);
    EXPECT_EQ(Shown("Shoot"), c.shootAfterExit);
    EXPECT_EQ(Shown("Aim"), c.aim);
    EXPECT_EQ(Shown("Punch"), !c.haveGun);
  }
}

TEST_F(VehicleEntry, TheControlSetsSwitchTwoSecondsAfterEitherPress) {
  Load(EntryScene());
  Buttons().CarEnter();
  EXPECT_TRUE(Buttons().CarFlag);
  EXPECT_FALSE(Shown("Joystick") || Shown("Kick") || Shown("Punch") || Shown("Shoot"));
  RunFor(1.9);
  EXPECT_FALSE(Shown("Pedals")) << "neither set shows while the hero gets in";
  RunFor(0.2);
  EXPECT_TRUE(Shown("Pedals"));

  Buttons().CarExit();
  EXPECT_FALSE(Buttons().CarFlag);
  EXPECT_FALSE(Shown("Pedals"));
  RunFor(1.9);
  EXPECT_FALSE(Shown("Joystick"));
  RunFor(0.2);
  EXPECT_TRUE(Shown("Joystick") && Shown("Kick"));
}

TEST_F(VehicleEntry, CarOutWorksAtOneAndIsIgnoredAbove) {
  for (float speed : {1.0f, 1.01f}) {
    SCOPED_TRACE(speed);
    Load(EntryScene());
    Buttons().CarEnter();
    RunFor(2.1);
    Get<CarController>("Car0")->speed = speed;
    Buttons().CarExit();
    EXPECT_EQ(Buttons().CarFlag, speed > 1);
    EXPECT_EQ(Shown("Pedals"), speed > 1);
  }
}

TEST_F(VehicleEntry, TheEntryVolumeOffersTheCarOnlyWhileItStands) {
  Load(EntryScene());
  MoveHero({0, 0, 0});
  EXPECT_TRUE(Shown("CarIn"));
  EXPECT_TRUE(Bridge().EnterFlag);

  Get<CarController>("Car0")->speed = 5;
  RunFor(0.1);
  EXPECT_FALSE(Shown("CarIn")) << "a rolling car takes its offer back";
  EXPECT_FALSE(Bridge().EnterFlag);
  Get<CarController>("Car0")->speed = 0;
  RunFor(0.1);
  EXPECT_TRUE(Shown("CarIn"));

  MoveHero({0, 0, 10});
  EXPECT_FALSE(Shown("CarIn"));

  // Getting in hides the button, though the hero is still inside until it leaves play.
  MoveHero({0, 0, 0});
  Buttons().CarEnter();
  RunFor(0.1);
  EXPECT_FALSE(Shown("CarIn"));
}

TEST_F(VehicleEntry, CarVolumesSelectTheirCarByNameAndRefuseOtherNames) {
  struct Case {
    const char* name;
    int current;  // after walking into the volume of the third car (CurrentCar was 1)
    bool refused;
  };
  for (const Case& c : {Case{"2", 2, false}, Case{"3", 1, true}, Case{"-1", 1, true}, Case{"two", 1, true},
                        Case{"2b", 1, true}}) {
    SCOPED_TRACE(c.name);
    Load(EntryScene("Career", "1", c.name));
    MoveHero({20, 0, 0});
    ASSERT_EQ(Bridge().CurrentCar, 1);
    Log::ClearCaptured();
    MoveHero({-20, 0, 0});
    EXPECT_EQ(Bridge().CurrentCar, c.current);
    int lines = 0;
    for (const LogLine& line : Log::Captured()) lines += line.text.starts_with("CarUpdate:");
    EXPECT_EQ(lines, c.refused ? 1 : 0);
  }
}

}  // namespace
