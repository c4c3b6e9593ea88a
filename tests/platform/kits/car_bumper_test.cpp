// A car driven into character bodies: they are solid to it, so without the shove a standing
// character at the bumper would hold the car at a crawl.
#include <cmath>
#include <sstream>

#include "tests/platform/kits/car_track.h"

namespace {
constexpr float kCarX = -140, kLaneZ = -45;  // the south straight, heading +x

// A character body: a character capsule, or a kinematic capsule as a walking fighter has.
std::string CharacterAt(const std::string& name, float x, float z, bool kinematic = false) {
  std::ostringstream o;
  o << R"({"name": ")" << name << R"(", "position": [)" << x << ", 0.05, " << z << R"(], "components": [)"
    << (kinematic ? R"({"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                       {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]})"
                  : R"({"type": "CharacterController", "center": [0, 1, 0]})")
    << "]}";
  return o.str();
}
}  // namespace

TEST_F(CarTrackTest, FullThrottleIntoAStandingCharacterShovesItAsideAndDrivesOn) {
  // Ahead in the lane (dead centre and off centre), and against the bumper of the standing car.
  struct Case {
    float aheadOfCentre, sideways;
    bool kinematic;
  };
  for (Case c : {Case{8, 0, false}, Case{8, -0.4f, false}, Case{2.7f, 0.2f, false}, Case{2.6f, 0, true},
                 Case{8, 0.3f, true}}) {
    SCOPED_TRACE(testing::Message() << "ahead " << c.aheadOfCentre << " side " << c.sideways << " kinematic "
                                    << c.kinematic);
    LoadTrack("[" + CarAt("Car", kCarX, kLaneZ, 90) + "," +
              CharacterAt("Fighter", kCarX + c.aheadOfCentre, kLaneZ + c.sideways, c.kinematic) + "," +
              CharacterAt("Bystander", kCarX + 8, kLaneZ + 4) + "]");
    CarController& car = Car();
    car.throttle = 1;
    RunFor(2.0);
    EXPECT_GT(car.speed, 25);
    Vec3 fighter = Find("Fighter")->GetTransform().Position();
    EXPECT_GT(std::fabs(fighter.z - kLaneZ), 0.9f + 0.5f) << "still in the car's path";
    EXPECT_LT(std::fabs(fighter.z - kLaneZ), 3) << "thrown further than out of the way";
    if (c.sideways != 0) {
      EXPECT_EQ(fighter.z > kLaneZ, c.sideways > 0) << "shoved to the side it stood on";
    }
    Vec3 bystander = Find("Bystander")->GetTransform().Position();
    EXPECT_NEAR(bystander.z, kLaneZ + 4, 0.01f) << "out of the path, left be";
    EXPECT_NEAR(bystander.x, kCarX + 8, 0.01f);
  }
}
