// The physics step through the components: colliders and rigid bodies on scene objects, stepped by
// the runtime's frames (one fixed step each), against plain Bullet doing the same work. The boxes
// are scattered apart over a floor among 50 trigger volumes, fall, land and may sleep; 600 steps.
// Prints the components' time over plain Bullet's at 100 and 1,000 boxes (aim: 1.1 or less).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bullet/plain_bullet.h"
#include "bench/support/bench_runtime.h"
#include "bench/support/ratio_reporter.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace {

constexpr int kSteps = 600;
constexpr int kTriggers = 50;
const Vec3 kBoxHalf{0.4f, 0.4f, 0.4f};
const Vec3 kTriggerHalf{1.0f, 1.0f, 1.0f};
const Vec3 kFloorHalf{100, 0.5f, 100};

// Boxes on a grid 2 m apart, at heights from 1 to 3 m, so that none touches another.
Vec3 BoxStart(int i) {
  int side = 32;
  return {float(i % side - side / 2) * 2.0f + 0.5f, 1.0f + float(i % 3),
          float(i / side - side / 2) * 2.0f + 0.5f};
}
Vec3 TriggerCentre(int i) { return {float(i % 10 - 5) * 6.0f, 1.0f, float(i / 10 - 2) * 6.0f}; }

Json BoxObject(const std::string& name, Vec3 at, Vec3 half, bool trigger, bool body) {
  Json components = Json::array();
  components.push_back(
      {{"type", "BoxCollider"}, {"size", {half.x * 2, half.y * 2, half.z * 2}}, {"isTrigger", trigger}});
  if (body) components.push_back({{"type", "Rigidbody"}, {"mass", 1}, {"angularDrag", 0}});
  return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

Json SceneData(int boxes) {
  Json objects = Json::array();
  objects.push_back(BoxObject("Floor", {0, -0.5f, 0}, kFloorHalf, false, false));
  for (int i = 0; i < kTriggers; ++i)
    objects.push_back(BoxObject("Trigger" + std::to_string(i), TriggerCentre(i), kTriggerHalf, true, false));
  for (int i = 0; i < boxes; ++i)
    objects.push_back(BoxObject("Box" + std::to_string(i), BoxStart(i), kBoxHalf, false, true));
  return {{"objects", objects}};
}

void BM_ComponentsStep(benchmark::State& state) {
  const int boxes = int(state.range(0));
  const Json data = SceneData(boxes);
  double heights = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // One fixed step per frame.
    auto runtime = bench::WithScene(state, bench::Options(plain_bullet::kStep), "Boxes", data);
    if (!runtime) return;
    state.ResumeTiming();
    runtime->RunFrames(kSteps);
    state.PauseTiming();
    heights = 0;
    for (int i = 0; i < boxes; i += 97)
      heights += runtime->Find("Box" + std::to_string(i))->GetTransform().Position().y;
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["checksum"] = heights;
}

void BM_PlainStep(benchmark::State& state) {
  const int boxes = int(state.range(0));
  size_t overlaps = 0;
  double heights = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<plain_bullet::Scene>();
    scene->AddBox(kFloorHalf, {0, -0.5f, 0}, 0);
    for (int i = 0; i < kTriggers; ++i) scene->AddTrigger(kTriggerHalf, TriggerCentre(i));
    std::vector<btRigidBody*> dynamic;
    for (int i = 0; i < boxes; ++i) dynamic.push_back(scene->AddBox(kBoxHalf, BoxStart(i), 1));
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      overlaps += scene->Step();
      // The engine writes each moved body's pose back to its object: the same reads here.
      for (btRigidBody* b : dynamic)
        if (b->isActive()) benchmark::DoNotOptimize(b->getWorldTransform());
    }
    state.PauseTiming();
    heights = 0;
    for (int i = 0; i < boxes; i += 97) heights += dynamic[size_t(i)]->getWorldTransform().getOrigin().y();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["checksum"] = heights;
  state.counters["overlaps/run"] = double(overlaps) / double(state.iterations());
}

// Components and plain alternate, size by size, repeated, so that a busy machine weighs on both.
BENCHMARK(BM_ComponentsStep)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainStep)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_ComponentsStep)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainStep)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  for (const char* size : {"100", "1000"})
    reporter.PrintRatio(std::string("physics through components / plain Bullet, ") + size + " boxes",
                        std::string("BM_ComponentsStep/") + size, std::string("BM_PlainStep/") + size, 1.1);
  benchmark::Shutdown();
  return 0;
}
