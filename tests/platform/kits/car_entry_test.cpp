// The enter/exit kit on the test track: who takes the input, where the hero gets out, and
// repeated calls that must change nothing.
#include "platform/kits/car_entry.h"

#include "platform/input.h"
#include "platform/kits/minimap.h"
#include "platform/kits/world_probe.h"
#include "tests/platform/kits/car_track.h"

namespace {
// Counts the kit's notifications.
class EntryCounter : public Behaviour {
 public:
  int entered = 0, exited = 0;
  void Entered() { ++entered; }
  void Exited() { ++exited; }
  static void Describe(ClassInfo<EntryCounter>& c) {
    c.Inherit<Behaviour>().Op("Entered", &EntryCounter::Entered).Op("Exited", &EntryCounter::Exited);
  }
};
REGISTER_CLASS(EntryCounter);

// The player's controls, the kit, and the hero standing at (x, z).
std::string Driving(float heroX, float heroZ) {
  std::ostringstream o;
  o << R"({"name": "Input", "components": [{"type": "CarControls"}, {"type": "EntryCounter"},
      {"type": "PlayerControls", "actions": [{"action": "car", "onPress": [{"target": "Input:CarEntry", "op": "ToggleCar"}]}]},
      {"type": "CarEntry", "onEntered": [{"target": "Input:EntryCounter", "op": "Entered"}],
                           "onExited": [{"target": "Input:EntryCounter", "op": "Exited"}]}]},
    {"name": "View"},
    {"name": "Hero", "tag": "Player", "position": [)"
    << heroX << ", 0, " << heroZ << R"(], "components": [
      {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
      {"type": "HeroMotor", "controls": "Input:PlayerControls", "view": "View"}]})";
  return o.str();
}
}  // namespace

class CarEntryTest : public CarTrackTest {
 protected:
  CarEntry& Kit() { return *Get<CarEntry>("Input"); }
  EntryCounter& Counter() { return *Get<EntryCounter>("Input"); }
  GameObject& Hero() { return *Find("Hero"); }
  void Hold(KeyCode key, int frames) {
    SimulatedInput::KeyDown(key);
    Frames(frames);
    SimulatedInput::KeyUp(key);
    Frames(1);
  }
};

TEST_F(CarEntryTest, OnlyTheDrivenCarTakesTheKeysAndTheHeroWaitsOutsidePlay) {
  LoadTrack("[" + CarAt("Car", -100, -45, 90) + ", " + CarAt("Other", -100, -55, 90) + ", " +
            Driving(-100, -42.5f) + "]");
  Frames(30);
  SimulatedInput::Tap(KeyCode::E);
  Frames(2);
  ASSERT_EQ(Kit().DrivenCar(), &Car());
  EXPECT_FALSE(Hero().ActiveSelf());
  EXPECT_EQ(Get<PlayerControls>("Input")->controlSet, "car");
  Hold(KeyCode::W, 120);
  EXPECT_GT(CarPose().Position().x, -95);
  EXPECT_NEAR(CarPose("Other").Position().x, -100, 0.1f);
  EXPECT_FALSE(Car("Other").controlled);
  EXPECT_EQ(Counter().entered, 1);
}

TEST_F(CarEntryTest, RepeatedCallsForTheSameCarChangeNothing) {
  LoadTrack("[" + CarAt("Car", -100, -45, 90) + ", " + Driving(-100, -42.5f) + "]");
  Frames(30);
  ASSERT_TRUE(Kit().PlayerEntered(Hero(), Car()));
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(Kit().PlayerEntered(Hero(), Car()));
    Frames(1);
  }
  EXPECT_EQ(Counter().entered, 1);
  EXPECT_TRUE(Car().controlled);
  ASSERT_TRUE(Kit().PlayerExited(Car()));
  Vec3 placed = Hero().GetTransform().Position();
  EXPECT_FALSE(Kit().PlayerExited(Car()));
  EXPECT_EQ(Counter().exited, 1);
  EXPECT_TRUE(Hero().ActiveSelf());
  EXPECT_FALSE(Car().controlled);
  EXPECT_EQ(Hero().GetTransform().Position(), placed);
}

TEST_F(CarEntryTest, AMovingCarKeepsItsDriverAndTheKeysGoBackToTheHeroOnExit) {
  LoadTrack("[" + CarAt("Car", -100, -45, 90) + ", " + Driving(-100, -42.5f) + "]");
  Frames(30);
  Kit().EnterNearest();
  ASSERT_TRUE(Kit().InCar());
  SimulatedInput::KeyDown(KeyCode::W);
  Frames(60);
  Kit().ExitCar();  // too fast to get out
  EXPECT_TRUE(Kit().InCar());
  SimulatedInput::KeyUp(KeyCode::W);
  SimulatedInput::KeyDown(KeyCode::S);  // brakes to a stop; held on, it would back up
  for (int i = 0; i < 300 && Car().gear > 0; ++i) Frames(1);
  SimulatedInput::KeyUp(KeyCode::S);
  Frames(30);
  ASSERT_TRUE(Car().IsStanding());
  SimulatedInput::Tap(KeyCode::E);
  Frames(2);
  ASSERT_FALSE(Kit().InCar());
  Vec3 carAt = CarPose().Position(), heroAt = Hero().GetTransform().Position();
  Hold(KeyCode::W, 60);
  EXPECT_GT(Distance(Hero().GetTransform().Position(), heroAt), 1.5f);  // walks
  EXPECT_LT(Distance(CarPose().Position(), carAt), 0.2f);               // parked
}

// The car stands with its driver's door close to a wall: a thick block, or a thin wall with open
// ground behind it. Either way the hero gets out on the free side, clear of everything.
TEST_F(CarEntryTest, ExitBesideAWallPlacesTheHeroOnTheFreeSide) {
  for (
      std::string wall :
      {std::string(
           R"({"name": "Thick", "position": [-100, 1.5, -27], "components": [{"type": "BoxCollider", "size": [20, 3, 6]}]})"),
       std::string(
           R"({"name": "Thin", "position": [-100, 1.5, -43.5], "components": [{"type": "BoxCollider", "size": [20, 3, 0.2]}]})")}) {
    float carZ = wall.find("Thick") != std::string::npos ? -31.3f : -44.3f;
    LoadTrack("[" + CarAt("Car", -100, carZ, 90) + ", " + Driving(-100, -60) + ", " + wall + "]");
    Frames(30);
    Vec3 left = CarPose().Right() * -1.0f;
    ASSERT_GT(left.z, 0.9f) << "the driver's door faces the wall";
    ASSERT_TRUE(Kit().PlayerEntered(Hero(), Car()));
    Frames(2);
    ASSERT_TRUE(Kit().PlayerExited(Car())) << wall;
    Frames(1);
    Vec3 hero = Hero().GetTransform().Position();
    EXPECT_LT(hero.z, CarPose().Position().z - 1) << wall;  // the side away from the wall
    EXPECT_LT(Distance(hero, CarPose().Position()), 3) << wall;
    EXPECT_FALSE(WorldProbe::SphereBlocked(hero + Vec3{0, 0.9f, 0}, 0.4f, &Hero())) << wall;
  }
}

// While the hero waits out of play in the car, a map told of the kit centres on the driven car.
TEST_F(CarEntryTest, AMapToldOfTheKitCentresOnTheDrivenCar) {
  LoadTrack("[" + CarAt("Car", -100, -45, 90) + ", " + Driving(-100, -42.5f) + R"(,
      {"name": "North"},
      {"name": "Map", "components": [{"type": "Minimap", "carEntry": "Input:CarEntry", "view": "North",
        "range": 60, "corner": [0, 0], "size": 200}]},
      {"name": "Marker", "position": [-100, 0, -75], "components": [{"type": "MinimapItem", "icon": "Marker"}]}])");
  Frames(30);
  auto markerY = [&] {
    for (const Minimap::ShownIcon& icon : Get<Minimap>("Map")->Icons())
      if (icon.icon == MinimapIcon::Marker) return icon.screen.y;
    return -1.0f;
  };
  EXPECT_NEAR(markerY(), 100 + 32.5f / 60 * 100, 0.5f);  // on foot: 32.5 m behind the hero
  SimulatedInput::Tap(KeyCode::E);
  Frames(2);
  ASSERT_EQ(Kit().DrivenCar(), &Car());
  ASSERT_FALSE(Hero().ActiveInHierarchy());
  float fromCar = -75 - CarPose().Position().z;  // metres along z from the car to the marker
  EXPECT_NEAR(markerY(), 100 - fromCar / 60 * 100, 0.5f);
}
