// Raycast cars driven by computer drivers on the walled test track (tests/data/cars): the car
// kit's controllers and drivers on scene objects, stepped by the runtime's frames (one fixed step
// each), against plain Bullet stepping the same btRaycastVehicles with the same driving rules and
// the same obstacle rays. Ten lanes round the ring, the cars spread along them; 300 steps.
// Prints the cost per car per step and the kit's time over the plain case (aim: 1.2 or less).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bullet/plain_vehicles.h"
#include "bench/support/bench_runtime.h"
#include "bench/support/ratio_reporter.h"
#include "platform/engine.h"
#include "platform/kits/car_controller.h"

namespace {

using namespace plain_vehicles;
constexpr int kSteps = 300;
const std::string kTrack = std::string(CONTENT_DIR) + "/../tests/data/cars";

Json TrackScene(int cars) {
  std::ifstream file(kTrack + "/scenes/TestTrack.json");
  std::stringstream text;
  text << file.rdbuf();
  Json scene = Json::parse(text.str(), nullptr, true, true);
  int perLane = cars / kLanes;
  for (int lane = 0; lane < kLanes; ++lane) {
    Json points = Json::array();
    for (int i = 0; i < 8; ++i) {
      Vec3 p = LanePoint(lane, i);
      points.push_back({{"name", "P" + std::to_string(i)}, {"position", {p.x, p.y, p.z}}});
    }
    scene["objects"].push_back({{"name", "Lane" + std::to_string(lane)}, {"children", points}});
  }
  for (int n = 0; n < cars; ++n) {
    int lane = n % kLanes, c = n / kLanes;
    Vec3 at;
    float yaw;
    int next;
    StartOf(lane, c, perLane, at, yaw, next);
    std::string name = "Car" + std::to_string(n);
    scene["objects"].push_back({{"template", "TestCar"},
                                {"name", name},
                                {"position", {at.x, at.y, at.z}},
                                {"rotation", {0, yaw, 0}}});
    Json route = Json::array();
    for (int i = 0; i < 8; ++i) route.push_back("Lane" + std::to_string(lane) + "/P" + std::to_string(i));
    scene["objects"].push_back(
        {{"name", "Driver" + std::to_string(n)},
         {"components", {{{"type", "CarDriver"}, {"car", name + ":CarController"}, {"route", route}}}}});
  }
  return scene;
}

void BM_KitCars(benchmark::State& state) {
  const int cars = int(state.range(0));
  const Json data = TrackScene(cars);
  double travelled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // One fixed step per frame.
    auto runtime = bench::WithScene(state, bench::Options(plain_bullet::kStep, kTrack), "Track", data);
    if (!runtime) return;
    runtime->RunFrames(1);  // the bodies and vehicles are made
    state.ResumeTiming();
    runtime->RunFrames(kSteps);
    state.PauseTiming();
    travelled = 0;
    for (int n = 0; n < cars; ++n)
      travelled += runtime->Find("Car" + std::to_string(n))->GetComponent<CarController>()->speed;
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["mean km/h"] = travelled / cars;
}

void BM_PlainCars(benchmark::State& state) {
  const int cars = int(state.range(0));
  double travelled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto track = std::make_unique<PlainTrack>(cars);
    track->scene.Step();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      for (PlainCar& car : track->cars) track->Drive(car, plain_bullet::kStep);
      track->scene.world.stepSimulation(plain_bullet::kStep, 0, plain_bullet::kStep);
      // The engine writes each car's pose back to its object: the same reads here.
      for (PlainCar& car : track->cars) benchmark::DoNotOptimize(car.body->getWorldTransform());
    }
    state.PauseTiming();
    travelled = 0;
    for (PlainCar& car : track->cars) travelled += std::fabs(car.vehicle->getCurrentSpeedKmHour());
    track.reset();
    state.ResumeTiming();
  }
  state.counters["mean km/h"] = travelled / cars;
}

// Kit and plain alternate, size by size, repeated, so that a busy machine weighs on both.
BENCHMARK(BM_KitCars)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainCars)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitCars)->Arg(30)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainCars)->Arg(30)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitCars)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainCars)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  for (int cars : {10, 30, 100}) {
    std::string size = std::to_string(cars);
    // The reporter keeps times in the benchmarks' unit, milliseconds.
    double ours = reporter.Seconds("BM_KitCars/" + size), plain = reporter.Seconds("BM_PlainCars/" + size);
    if (ours > 0 && plain > 0)
      std::printf(
          "%3d cars: kit %.2f us, plain %.2f us per car per step; kit / plain %.3f (aim: 1.2 or less)\n",
          cars, ours / cars / kSteps * 1e3, plain / cars / kSteps * 1e3, ours / plain);
  }
  benchmark::Shutdown();
  return 0;
}
