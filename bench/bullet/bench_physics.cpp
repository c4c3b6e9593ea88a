// The cost of our physics world's step against plain Bullet doing the same work: a pile of
// dynamic boxes dropped onto a floor among 50 trigger volumes, stepped 600 times (12 s), with
// the overlaps read after every step. Prints our time over plain Bullet's for each size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/bullet/plain_bullet.h"
#include "bench/support/ratio_reporter.h"
#include "platform/base/log.h"
#include "platform/bullet/physics_world.h"

namespace {

constexpr int kSteps = 600;
constexpr int kTriggers = 50;

// Where the scene's pieces go, shared by both sides so that they simulate the same thing.
Vec3 BoxStart(int i) {
  int perRow = 10, perLayer = perRow * perRow;
  int layer = i / perLayer, row = (i % perLayer) / perRow, column = i % perRow;
  return {(column - perRow / 2) * 1.5f + 0.1f * layer, 1.0f + layer * 1.5f, (row - perRow / 2) * 1.5f};
}
Vec3 TriggerCentre(int i) { return {(i % 10 - 5) * 2.0f, 1.0f, (i / 10 - 2) * 3.0f}; }
const Vec3 kBoxHalf{0.4f, 0.4f, 0.4f};
const Vec3 kTriggerHalf{1.0f, 1.0f, 1.0f};
const Vec3 kFloorHalf{60, 0.5f, 60};

void BM_PhysicsStep(benchmark::State& state) {
  Log::SetEcho(false);
  const int boxes = int(state.range(0));
  size_t reportsRead = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<phys::World>();
    phys::BodyDesc floor;
    floor.shape = phys::ShapeDesc::Box(kFloorHalf);
    floor.pose.position = {0, -0.5f, 0};
    world->CreateBody(floor);
    for (int i = 0; i < kTriggers; ++i) {
      phys::BodyDesc t;
      t.shape = phys::ShapeDesc::Box(kTriggerHalf);
      t.pose.position = TriggerCentre(i);
      t.trigger = true;
      world->CreateBody(t);
    }
    for (int i = 0; i < boxes; ++i) {
      phys::BodyDesc b;
      b.shape = phys::ShapeDesc::Box(kBoxHalf);
      b.type = phys::BodyType::Dynamic;
      b.pose.position = BoxStart(i);
      b.angularDrag = 0;
      world->CreateBody(b);
    }
    state.ResumeTiming();
    phys::Report report;
    for (int s = 0; s < kSteps; ++s) {
      world->Step();
      while (world->NextReport(report)) ++reportsRead;
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["reports/run"] = double(reportsRead) / double(state.iterations());
}

void BM_PhysicsStepPlain(benchmark::State& state) {
  const int boxes = int(state.range(0));
  size_t overlapsRead = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<plain_bullet::Scene>();
    scene->AddBox(kFloorHalf, {0, -0.5f, 0}, 0);
    for (int i = 0; i < kTriggers; ++i) scene->AddTrigger(kTriggerHalf, TriggerCentre(i));
    for (int i = 0; i < boxes; ++i) scene->AddBox(kBoxHalf, BoxStart(i), 1);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) overlapsRead += scene->Step();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["overlaps/run"] = double(overlapsRead) / double(state.iterations());
}

// Ours and plain alternate, size by size, and each is repeated, so that a busy machine weighs
// on both alike; the ratio uses each case's fastest repetition.
BENCHMARK(BM_PhysicsStep)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_PhysicsStepPlain)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PhysicsStepPlain)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  for (const char* size : {"100", "1000"})
    reporter.PrintRatio(std::string("step cost, ours / plain Bullet, ") + size + " boxes",
                        std::string("BM_PhysicsStep/") + size, std::string("BM_PhysicsStepPlain/") + size,
                        1.2);
  benchmark::Shutdown();
  return 0;
}
