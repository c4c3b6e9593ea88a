/*
 * Turns closed routes of points into a set of driving cars. The first Update calls SpawnTraffic,
 * which takes evenly spread places along the joined length of the routes from Placements and has
 * MakeTraffic build one car at each, with its driver and route planner. The cars made are
 * remembered in cars_, which decides whether another spawn may go ahead and tells ClearTraffic
 * what to destroy.
 */
#include "combat/traffic_spawner.h"

#include <cmath>
#include <string>

#include "combat/traffic_car.h"
#include "common/level_cast.h"
#include "common/scene_lookup.h"
#include "platform/kits/car_driver.h"
#include "platform/kits/minimap.h"
#include "platform/navigation.h"

namespace {
constexpr float kAgentRadius = 1.0f;  // metres: a car is wider than a walker
constexpr int kTriesPerCar = 4;       // places along the way tried when one is taken

std::vector<Vec3> PointsOf(const GameObject& route) {
  std::vector<Vec3> points;
  for (const Transform* child : route.GetTransform().Children()) points.push_back(child->Position());
  return points;
}

}  // namespace

void TrafficKind::Describe(ClassInfo<TrafficKind>& c) {
  c.Field("car", &TrafficKind::car).Field("wreck", &TrafficKind::wreck);
}

void TrafficSpawner::Update() {
  // The flag is set even when spawnTraffic is false, so turning that on after the first frame
  // places nothing by itself; SpawnTraffic then has to be called directly.
  if (tried_) return;
  tried_ = true;
  if (spawnTraffic) SpawnTraffic();
}

std::vector<TrafficSpawner::Placement> TrafficSpawner::Placements() const {
  // Every leg of every route, end to end, so that the cars spread over the total length.
  struct Leg {
    const GameObject* route;
    int toPoint;
    Vec3 from, to;
    float startsAt;
  };
  std::vector<Leg> legs;
  float total = 0;
  for (const Ref<GameObject>& route : routes) {
    std::vector<Vec3> points = PointsOf(*route);
    if (points.size() < 2) continue;
    for (size_t i = 0; i < points.size(); ++i) {
      // The modulo adds the closing leg: points A, B and C give A to B, B to C and C to A.
      size_t next = (i + 1) % points.size();
      legs.push_back({route.Get(), int(next), points[i], points[next], total});
      total += Distance(points[i], points[next]);
    }
  }
  std::vector<Placement> taken;
  // With a total of zero the fmod below would give NaN, and there would be no leg to stand on.
  if (total <= 0 || carCount <= 0) return taken;
  std::vector<Vec3> keepClear;
  if (const LevelCast* cast = SceneLookup::FindBeside<LevelCast>(*this)) {
    if (const GameObject* car = cast->PlayerCar()) keepClear.push_back(car->GetTransform().Position());
  }
  // Takes the last leg that starts at or before `at`: with legs starting at 0, 100 and 250, 120
  // lies 20 m along the second. Two equal points in a row make a leg of no length, which is passed
  // over because the next one starts at the same distance, so no heading is taken from it.
  auto placeAt = [&](float at) {
    size_t i = 0;
    while (i + 1 < legs.size() && legs[i + 1].startsAt <= at) ++i;
    const Leg& leg = legs[i];
    Vec3 heading = (leg.to - leg.from).Normalized();
    return Placement{leg.route, leg.toPoint, leg.from + heading * (at - leg.startsAt), heading};
  };
  // A place too near one already taken (two routes may share a street) moves on a little.
  float step = total / float(carCount);
  for (int n = 0; n < carCount; ++n) {
    for (int attempt = 0; attempt < kTriesPerCar; ++attempt) {
      // The half step puts each car in the middle of its share: 400 m and 4 cars give 50, 150, 250
      // and 350. With a spacing of 16 the first car's further tries are 66, 82 and 98; fmod wraps
      // a try past the end round to the first leg.
      Placement place = placeAt(std::fmod((float(n) + 0.5f) * step + float(attempt) * spacing, total));
      bool clear = true;
      for (Vec3 other : keepClear) clear = clear && Distance(other, place.position) >= spacing;
      // A car whose tries all fail is dropped, so the result can hold fewer than carCount places.
      if (!clear) continue;
      taken.push_back(place);
      keepClear.push_back(place.position);
      break;
    }
  }
  return taken;
}

void TrafficSpawner::SpawnTraffic() {
  if (CarsOnStreet() > 0 || kinds.empty()) return;
  std::vector<Placement> places = Placements();
  for (size_t i = 0; i < places.size(); ++i) MakeTraffic(places[i], kinds[i % kinds.size()], int(i) + 1);
}

void TrafficSpawner::MakeTraffic(const Placement& place, const TrafficKind& kind, int number) {
  GameObject* car = Instantiate(kind.car, place.position, Quat::LookRotation(place.heading), &GetTransform());
  if (!car) return;
  car->SetName("Traffic" + std::to_string(number));
  // Traffic is scenery on the map, not a car to take.
  if (auto* icon = car->GetComponent<MinimapItem>()) icon->SetEnabled(false);
  Transform* body = car->GetTransform().Find("Model/Body");
  MeshRenderer* paint = body ? body->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
  // Numbers start at 1, so with three paints car 1 takes paints[1] and car 3 wraps round to
  // paints[0].
  if (paint && !paints.empty()) paint->SetMaterial(paints[size_t(number) % paints.size()]);

  GameObject* navigator = Runtime::Get().CreateObject("Navigator", &car->GetTransform());
  navigator->GetTransform().SetPosition(place.position);
  auto* agent = navigator->AddComponent<NavAgent>();
  agent->speed = 0;  // it plans; the car moves it
  agent->radius = kAgentRadius;
  agent->updateRotation = false;

  car->AddComponent<CarDriver>();
  auto* traffic = car->AddComponent<TrafficCar>();
  traffic->agent = agent;
  traffic->MovingPoints = const_cast<GameObject*>(place.route);
  traffic->startPoint = place.toPoint;
  traffic->destructionTemplate = kind.wreck;
  cars_.emplace_back(car);
}

void TrafficSpawner::ClearTraffic() {
  for (Ref<GameObject>& car : cars_) {
    if (car) Destroy(car.Get());
  }
  cars_.clear();
}

int TrafficSpawner::CarsOnStreet() const {
  int count = 0;
  // Entries stay in the list after their car is gone, so empty references and cars about to be
  // destroyed are not counted; once none is left, SpawnTraffic can place a new set.
  for (const Ref<GameObject>& car : cars_) count += (car && !car->IsDestroyPending()) ? 1 : 0;
  return count;
}

void TrafficSpawner::Describe(ClassInfo<TrafficSpawner>& c) {
  c.Inherit<Behaviour>()
      .Field("kinds", &TrafficSpawner::kinds)
      .Field("routes", &TrafficSpawner::routes)
      .Field("carCount", &TrafficSpawner::carCount)
      .Field("spawnTraffic", &TrafficSpawner::spawnTraffic)
      .Field("spacing", &TrafficSpawner::spacing)
      .Field("paints", &TrafficSpawner::paints)
      .Op("SpawnTraffic", &TrafficSpawner::SpawnTraffic)
      .Op("ClearTraffic", &TrafficSpawner::ClearTraffic)
      .Op("CarsOnStreet", &TrafficSpawner::CarsOnStreet);
}
REGISTER_CLASS(TrafficSpawner);
