// The computer driver on the test track: a lap of the eight-point route clear of the walls, a
// stop for a car standing in its way, and a chase of a target that halts at arrival distance.
#include "platform/kits/car_driver.h"

#include "tests/platform/kits/car_track.h"

namespace {
// Counts the car's contacts with anything tagged "Wall".
class WallTouches : public Behaviour {
 public:
  int count = 0;
  void OnCollisionEnter(const Collision& c) override { count += c.GetGameObject().CompareTag("Wall"); }
  static void Describe(ClassInfo<WallTouches>& c) { c.Inherit<Behaviour>(); }
};
REGISTER_CLASS(WallTouches);

std::string Driver(const std::string& extraFields = "") {
  std::string route;
  for (int i = 0; i < 8; ++i) route += std::string(i ? ", " : "") + "\"Route/P" + std::to_string(i) + "\"";
  return R"({"name": "Driver", "components": [{"type": "CarDriver", "car": "Car:CarController", "route": [)" +
         route + "]" + extraFields + "}]}";
}
}  // namespace

class CarDriverTest : public CarTrackTest {
 protected:
  CarDriver& Driving() { return *Get<CarDriver>("Driver"); }
};

TEST_F(CarDriverTest, DrivesTheEightPointRouteRoundWithoutTouchingAWall) {
  LoadTrack("[" + CarAt("Car", -145, -55, 90) + ", " + Driver() + "]");
  auto* touches = Find("Car")->AddComponent<WallTouches>();
  float fastest = 0;
  std::vector<int> reached;
  for (int i = 0; i < 60 * 120 && Driving().Laps() < 1; ++i) {
    Frames(1);
    fastest = std::max(fastest, Car().speed);
    if (reached.empty() || reached.back() != Driving().NextPoint()) reached.push_back(Driving().NextPoint());
  }
  EXPECT_EQ(Driving().Laps(), 1);
  EXPECT_EQ(reached, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
  EXPECT_EQ(touches->count, 0);
  EXPECT_GT(fastest, 0.8f * Driving().cruiseSpeed);  // it really drove the straights
  EXPECT_GT(CarPose().Up().y, 0.95f);
}

TEST_F(CarDriverTest, StopsForACarStandingInItsWayAndGoesOnWhenItLeaves) {
  LoadTrack("[" + CarAt("Car", -145, -55, 90) + ", " + CarAt("Parked", -80, -55, 90) + ", " + Driver() + "]");
  RunFor(20);
  EXPECT_TRUE(Driving().Blocked());
  EXPECT_TRUE(Car().IsStanding());
  float gap = CarPose("Parked").Position().x - CarPose().Position().x;
  EXPECT_GT(gap, 4.5f);  // stopped short: never touched it
  EXPECT_NEAR(CarPose("Parked").Position().x, -80, 0.1f);
  Find("Parked")->SetActive(false);
  RunFor(4);
  EXPECT_FALSE(Driving().Blocked());
  EXPECT_GT(Car().speed, 20);
}

TEST_F(CarDriverTest, ChasesAMovingTargetAndHaltsWhenItArrives) {
  LoadTrack("[" + CarAt("Car", -145, -55, 90) + R"(, {"name": "Goal", "position": [-60, 0, -50]}, )" +
            Driver(R"(, "target": "Goal")") + "]");
  RunFor(15);
  float near = Distance(CarPose().Position(), Find("Goal")->GetTransform().Position());
  EXPECT_LT(near, Driving().arriveDistance + 3);
  EXPECT_TRUE(Car().IsStanding());
  Find("Goal")->GetTransform().SetPosition({40, 0, -60});  // it moves on: so does the car
  RunFor(15);
  EXPECT_LT(Distance(CarPose().Position(), Vec3{40, 0, -60}), Driving().arriveDistance + 3);
}
