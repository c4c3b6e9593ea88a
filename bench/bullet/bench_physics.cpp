// The cost of our physics world's step against plain Bullet doing the same work: a pile of
// dynamic boxes dropped onto a floor among 50 trigger volumes, stepped 600 times (12 s), with
// the overlaps read after every step. Prints our time over plain Bullet's for each size.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/bullet/physics_world.h"

namespace {

constexpr int kSteps = 600;
constexpr int kTriggers = 50;
constexpr float kStep = 0.02f;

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

// Plain Bullet: the same bodies, stepped the same way, its manifolds scanned for overlaps.
struct PlainScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  btRigidBody* Add(Vec3 half, Vec3 at, float mass) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    return bodies.back().get();
  }
  ~PlainScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void BM_PhysicsStepPlain(benchmark::State& state) {
  const int boxes = int(state.range(0));
  size_t overlapsRead = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<PlainScene>();
    scene->world.setGravity(btVector3(0, -9.81f, 0));
    scene->world.addRigidBody(scene->Add(kFloorHalf, {0, -0.5f, 0}, 0));
    for (int i = 0; i < kTriggers; ++i) {
      btRigidBody* t = scene->Add(kTriggerHalf, TriggerCentre(i), 0);
      t->setCollisionFlags(t->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      t->setActivationState(DISABLE_DEACTIVATION);
      scene->world.addRigidBody(t);
    }
    for (int i = 0; i < boxes; ++i) {
      btRigidBody* b = scene->Add(kBoxHalf, BoxStart(i), 1);
      b->setDamping(0, 0);
      scene->world.addRigidBody(b);
    }
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      scene->world.stepSimulation(kStep, 0, kStep);
      for (int m = 0; m < scene->dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = scene->dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        int flags = manifold->getBody0()->getCollisionFlags() | manifold->getBody1()->getCollisionFlags();
        if (!(flags & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
          if (manifold->getContactPoint(p).getDistance() <= 0) {
            ++overlapsRead;
            break;
          }
      }
    }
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

// Keeps each run's time so that the ratios can be printed once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      auto [it, fresh] =
          seconds.emplace(run.run_name.function_name + "/" + run.run_name.args, run.GetAdjustedCPUTime());
      if (!fresh) it->second = std::min(it->second, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* size : {"100", "1000"}) {
    auto ours = reporter.seconds.find(std::string("BM_PhysicsStep/") + size);
    auto plain = reporter.seconds.find(std::string("BM_PhysicsStepPlain/") + size);
    if (ours == reporter.seconds.end() || plain == reporter.seconds.end()) continue;
    std::printf("step cost, ours / plain Bullet, %s boxes: %.3f (aim: 1.2 or less)\n", size,
                ours->second / plain->second);
  }
  benchmark::Shutdown();
  return 0;
}
