// Traffic in the real city: twenty cars spread over the lane routes, and a car that drives a whole
// loop keeps to its lane, round the corners too, never up on a sidewalk.
#include <algorithm>
#include <string>

#include "combat/traffic_car.h"
#include "combat/traffic_spawner.h"
#include "platform/kits/car_controller.h"
#include "tests/level/gameplay_fixture.h"

namespace {
float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
  float t = Clamp01(Dot(ap, ab) / std::max(Dot(ab, ab), 1e-6f));
  return (ap - ab * t).Length();
}
}  // namespace

class CityTraffic : public GameplayScene {};

TEST_F(CityTraffic, TwentyCarsSpreadOverTheRoutesAndOneKeepsToItsLaneRoundALoop) {
  Load(1);
  Frames(2);
  std::vector<TrafficCar*> cars = Rt().FindObjectsOfType<TrafficCar>();
  ASSERT_EQ(cars.size(), 20u);
  for (size_t i = 0; i < cars.size(); ++i)
    for (size_t j = i + 1; j < cars.size(); ++j)
      EXPECT_GE(Distance(cars[i]->GetTransform().Position(), cars[j]->GetTransform().Position()), 15.9f);

  // The shortest loop: Route3, round a ring of blocks past the plaza.
  auto onRoute3 = std::find_if(cars.begin(), cars.end(),
                               [](TrafficCar* car) { return car->MovingPoints->Name() == "Route3"; });
  ASSERT_NE(onRoute3, cars.end());
  Ref<TrafficCar> car = *onRoute3;
  std::vector<Vec3> route;
  for (const Ref<GameObject>& point : car->targertArray) route.push_back(point->GetTransform().Position());
  int laps = 0, last = car->pointCount;
  float farthest = 0, highest = 0;
  for (int frame = 0; frame < 60 * 70 && laps < 1; ++frame) {
    Frames(1);
    ASSERT_TRUE(car) << "wrecked on the way";
    Vec3 at = car->GetTransform().Position();
    float nearest = 1e9f;
    for (size_t i = 0; i < route.size(); ++i)
      nearest = std::min(nearest, DistanceToSegment(at, route[i], route[(i + 1) % route.size()]));
    farthest = std::max(farthest, nearest);
    highest = std::max(highest, at.y);
    if (car->pointCount == 0 && last != 0) ++laps;
    last = car->pointCount;
  }
  EXPECT_EQ(laps, 1) << "a loop of " << route.size() << " points in 70 s";
  EXPECT_LT(farthest, 1.5f) << "metres off its lane";  // a lane is 3 m wide
  EXPECT_LT(highest, 0.12f) << "up on a sidewalk";     // sidewalks stand 0.15 m high
}
