// The whole scene, headless: the Gameplay scene's set-up (career level 1) with N of the game's own
// Enemy template chasing a moving target over the shipped navigation mesh and N loose boxes
// scattered apart on a slab, stepped for 600 frames at 1/60 s. Each case prints the mean and
// 95th-percentile frame time, the time of each frame phase, the peak resident memory above the idle
// process and a checksum of the work (positions and agent states). Beside it, a "Plain" case does
// the same work with Detour's crowd and Bullet used directly: the same agent settings and requests
// (a destination renewed every 0.5 s, a complete-path test every 2 s), one kinematic capsule per
// agent and the same boxes at the same 50 Hz step in a world holding the same static colliders (the
// city and the level's volumes), with the step's contacts read. Both cases run one untimed warm-up
// frame after their set-up: ours makes its bodies, binds its animations and joins its agents to the
// crowd on its first frame, which plain does before its loop.
//
// Two set-ups are measured. "Framework" is the level as its frame costs were first set out: the
// level's controllers, HUD, camera, hero and hero's car on the city, which is what the aims hold
// for. "Level" is career level 1 as it plays now, with its own fighters, its parked cars and the traffic,
// which later work added; it prints its own figures beside the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bullet/plain_bullet.h"
#include "bench/recast/plain_crowd.h"
#include "bench/support/bench_runtime.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/static_scenery.h"
#include "combat/traffic_spawner.h"
#include "platform/engine.h"
#include "platform/kits/car_controller.h"
#include "platform/navigation_system.h"
#include "platform/physics.h"
#include "progress/level_selection_state.h"

namespace {

// 600 frames; BENCH_FRAMES sets fewer (or more) for a run under a profiler.
const int kFrames = bench::FromEnvironment("BENCH_FRAMES", 600);
constexpr double kFrame = 1.0 / 60;
constexpr float kRenewSeconds = 0.5f;
constexpr float kPathTestSeconds = 2.0f;
const Vec3 kBoxHalf{0.4f, 0.4f, 0.4f};
const Vec3 kSlabCentre{0, -40, 0};  // below the city, out of every agent's way
const Vec3 kSlabHalf{100, 0.5f, 100};

// The target circles the middle of the map once a minute.
Vec3 TargetAt(double t) {
  double a = t * 2 * 3.14159265 / 60;
  return {float(30 * std::cos(a)), 0, float(30 * std::sin(a))};
}
// Agents start spread over a disc around the middle (a sunflower pattern, so that any N fills it
// evenly), at the mesh point nearest; both sides snap with the same mesh file.
Vec3 AgentStart(const NavMesh& mesh, int i) {
  float angle = float(i) * 2.39996f, radius = 8 + 45 * std::sqrt(float(i) / 1000.0f);
  Vec3 around{radius * std::cos(angle), 0, radius * std::sin(angle)};
  return mesh.NearestPoint(around).value_or(around);
}
// Boxes 2 m apart at heights 1 to 3 m above the slab: none touches another.
Vec3 BoxStart(int i) {
  return {float(i % 32 - 16) * 2.0f + 0.5f, kSlabCentre.y + 1.5f + float(i % 3),
          float(i / 32 - 16) * 2.0f + 0.5f};
}

// Resident memory of this process in MiB: "VmRSS" now, or "VmHWM" for its peak.
double MemoryMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
  return 0;
}
double idleMiB = 0;  // the idle process's peak, set by main before any case runs

// Mean, 95th percentile and per-phase counters from a run's frame times (seconds).
void Report(benchmark::State& state, std::vector<double>& frames, double checksum) {
  std::sort(frames.begin(), frames.end());
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters["mean_ms"] = sum / double(frames.size()) * 1e3;
  state.counters["p95_ms"] = frames[size_t(double(frames.size() - 1) * 0.95)] * 1e3;
  state.counters["peak_MiB_over_idle"] = MemoryMiB("VmHWM") - idleMiB;
  state.counters["checksum"] = checksum;
}

// A headless runtime over the shipped content with the Gameplay scene loaded for career level 1,
// with a settings store of its own as the game has; null (the case skipped) when it does not load.
RuntimeOptions GameplayOptions() {
  RuntimeOptions options = bench::Options(kFrame);
  options.openSettingsStore = true;
  options.dataDir = bench::DataDir();
  LevelSystemStatics::Career_Level_No = 1;
  return options;
}
// Which of the game the Gameplay scene holds while a case runs (see the top of the file).
enum Setup { kFramework = 0, kLevel = 1 };

// Takes out what later work added to career level 1: the traffic and the cars other than the
// hero's own (the parked ones, lift and throw) before the first frame, and the level's own fighters
// once the level has placed them (a level with none would not be played). Two frames pass.
void KeepFrameworkOnly(Runtime& runtime) {
  for (TrafficSpawner* traffic : runtime.FindObjectsOfType<TrafficSpawner>()) traffic->spawnTraffic = false;
  for (CarController* car : runtime.FindObjectsOfType<CarController>(true))
    if (car->GetGameObject().Name() != "PlayerCar") runtime.Destroy(&car->GetGameObject());
  if (GameObject* liftAndThrow = runtime.Find("LiftAndThrow")) runtime.Destroy(liftAndThrow);
  runtime.RunFrames(1);
  for (GameObject* fighter : runtime.FindAllWithTag("Enemy")) runtime.Destroy(fighter);
  runtime.RunFrames(1);
}

std::unique_ptr<Runtime> GameplayRuntime(benchmark::State& state, Setup setup) {
  auto runtime = bench::WithContentScene(state, GameplayOptions(), "Gameplay");
  if (runtime && setup == kFramework) KeepFrameworkOnly(*runtime);
  return runtime;
}

// The idle process: this one with the Gameplay scene loaded and played for a second, nothing
// added. Its peak resident memory is the base of each case's figure, so that the figure is what
// the case's enemies and boxes add to the game as it stands, city and all.
double IdlePeakMiB() {
  Log::SetEcho(false);
  {
    Runtime runtime(GameplayOptions());
    if (runtime.LoadSceneNow("Gameplay")) runtime.RunFrames(60);
  }
  return MemoryMiB("VmHWM");
}

// A chaser as the plain case's agents behave: the target renewed every 0.5 s and a complete-path
// test every 2 s, each agent on its own phase of the period.
class BenchChaser : public Behaviour {
 public:
  int index = 0;
  void Update() override {
    NavAgent* agent = agent_.Get();
    if (!agent) agent_ = agent = GetComponent<NavAgent>();
    float t = float(Time::GameTime()) + float(index % 30) / 60.0f;
    if (std::fmod(t, kRenewSeconds) < float(kFrame)) agent->SetDestination(target->GetTransform().Position());
    if (std::fmod(t, kPathTestSeconds) < float(kFrame)) {
      NavPath path;
      reachable += agent->HasCompletePath(target->GetTransform().Position(), path) ? 1 : 0;
    }
  }
  static void Describe(ClassInfo<BenchChaser>& c) { c.Inherit<Behaviour>(); }
  Ref<GameObject> target;
  int reachable = 0;

 private:
  Ref<NavAgent> agent_;
};
REGISTER_CLASS(BenchChaser);

// The timed frames of each case, apart from the warm-up, so that a profiler can count them alone
// (callgrind --toggle-collect='*TimedFrame*', or '*TimedPlainFrame*').
template <typename Frame>
[[gnu::noinline]] void TimedFrame(Frame& frame) {
  frame();
}
template <typename Frame>
[[gnu::noinline]] void TimedPlainFrame(Frame& frame) {
  frame();
}

void BM_Scene(benchmark::State& state) {
  const int count = int(state.range(0));
  const auto setup = Setup(state.range(1));
  std::vector<double> frames;
  double checksum = 0;
  FramePhaseTimes phases;
  for (auto _ : state) {
    auto made = GameplayRuntime(state, setup);
    if (!made) return;
    Runtime& runtime = *made;
    GameObject* target = runtime.CreateObject("ChaseTarget");
    GameObject* slab = runtime.CreateObject("Slab");
    slab->GetTransform().SetPosition(kSlabCentre);
    slab->AddComponent<BoxCollider>()->size = kSlabHalf * 2;
    NavigationSystem* navigation = runtime.GetSystem<NavigationSystem>();
    if (!navigation || !navigation->Mesh()) return state.SkipWithError("the Gameplay scene has no mesh");
    std::vector<GameObject*> enemies;
    for (int i = 0; i < count; ++i) {
      GameObject* enemy = runtime.Instantiate("Enemy");
      enemy->GetTransform().SetPosition(AgentStart(*navigation->Mesh(), i));
      enemy->AddComponent<NavAgent>();
      auto* chaser = enemy->AddComponent<BenchChaser>();
      chaser->index = i;
      chaser->target = target;
      enemies.push_back(enemy);
      GameObject* box = runtime.CreateObject("Box" + std::to_string(i));
      box->GetTransform().SetPosition(BoxStart(i));
      box->AddComponent<BoxCollider>()->size = kBoxHalf * 2;
      box->AddComponent<Rigidbody>()->angularDrag = 0;
    }
    auto frame = [&] {
      target->GetTransform().SetPosition(TargetAt(runtime.Time().time));
      runtime.Frame(kFrame);
    };
    frame();  // the warm-up frame: start hooks, bodies made, agents joining the crowd
    runtime.TimePhases(&phases);
    frames.clear();
    for (int f = 0; f < kFrames; ++f) {
      auto start = std::chrono::steady_clock::now();
      TimedFrame(frame);
      frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    runtime.TimePhases(nullptr);
    checksum = 0;
    for (GameObject* e : enemies) {
      Vec3 p = e->GetTransform().Position();
      checksum += p.x + p.z + double(e->GetComponent<BenchChaser>()->reachable);
    }
  }
  Report(state, frames, checksum);
  for (int p = 0; p < FramePhaseTimes::kCount; ++p)
    state.counters[std::string("phase_") + FramePhaseTimes::kNames[p] + "_ms"] =
        phases.seconds[p] / double(state.iterations() * kFrames) * 1e3;
}

// The static colliders of the framework set-up (the city, the level's volumes), read once: the
// plain case's world holds them too, so that both step the same world.
const std::vector<bench::StaticShape>& FrameworkScenery(benchmark::State& state) {
  static std::vector<bench::StaticShape> scenery;
  if (scenery.empty())
    if (auto runtime = GameplayRuntime(state, kFramework)) scenery = bench::StaticScenery(*runtime);
  return scenery;
}

void BM_ScenePlain(benchmark::State& state) {
  const int count = int(state.range(0));
  NavMeshResult loaded = NavMesh::LoadFile(std::string(CONTENT_DIR) + "/scenes/Gameplay.navmesh");
  if (!loaded) return state.SkipWithError(loaded.error.c_str());
  const std::vector<bench::StaticShape>& scenery = FrameworkScenery(state);
  if (scenery.empty()) return state.SkipWithError("the Gameplay scene has no static colliders");
  std::vector<double> frames;
  double checksum = 0;
  for (auto _ : state) {
    // The Gameplay scene's crowd holds the navigation default of 512 agents; the enemies past it
    // stand still there, so they stand still here too.
    const int crowdLimit = NavigationSystem::SceneSettings{}.maxAgents;
    plain_crowd::Crowd crowd(*loaded.mesh, std::clamp(count, 1, crowdLimit));
    plain_bullet::Scene physics;
    bench::AddStaticScenery(physics, scenery);
    physics.AddBox(kSlabHalf, kSlabCentre, 0);
    btCapsuleShape capsule(0.4f, 1.0f);
    std::vector<int> agents;
    std::vector<std::unique_ptr<btRigidBody>> capsules;
    std::vector<int> reachable(size_t(count), 0);
    for (int i = 0; i < count; ++i) {
      agents.push_back(i < crowdLimit ? crowd.Add(AgentStart(*loaded.mesh, i)) : -1);
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &capsule);
      capsules.push_back(std::make_unique<btRigidBody>(info));
      capsules.back()->setCollisionFlags(capsules.back()->getCollisionFlags() |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
      capsules.back()->setActivationState(DISABLE_DEACTIVATION);
      physics.world.addRigidBody(capsules.back().get());
      physics.AddBox(kBoxHalf, BoxStart(i), 1);
    }
    double time = 0, accumulator = 0;
    auto frame = [&] {
      accumulator += kFrame;
      while (accumulator + 1e-9 >= plain_bullet::kStep) {
        accumulator -= plain_bullet::kStep;
        benchmark::DoNotOptimize(physics.Step());
      }
      time += kFrame;
      Vec3 target = TargetAt(time);
      for (int i = 0; i < count; ++i) {
        if (agents[size_t(i)] < 0) continue;
        float t = float(time) + float(i % 30) / 60.0f;
        if (std::fmod(t, kRenewSeconds) < float(kFrame)) crowd.Request(agents[size_t(i)], target);
        if (std::fmod(t, kPathTestSeconds) < float(kFrame))
          reachable[size_t(i)] += crowd.CompletePath(agents[size_t(i)], target) ? 1 : 0;
      }
      crowd.Update(float(kFrame));
      for (int i = 0; i < count; ++i) {
        if (agents[size_t(i)] < 0) continue;
        Vec3 p = crowd.Position(agents[size_t(i)]);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(p.x, p.y + 0.9f, p.z));
        capsules[size_t(i)]->setWorldTransform(pose);
      }
    };
    frame();  // the warm-up frame, as ours has
    frames.clear();
    for (int f = 0; f < kFrames; ++f) {
      auto start = std::chrono::steady_clock::now();
      TimedPlainFrame(frame);
      frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    checksum = 0;
    for (int i = 0; i < count; ++i) {
      if (agents[size_t(i)] < 0) continue;
      Vec3 p = crowd.Position(agents[size_t(i)]);
      checksum += p.x + p.z + double(reachable[size_t(i)]);
    }
    for (auto& c : capsules) physics.world.removeRigidBody(c.get());
  }
  Report(state, frames, checksum);
  state.counters["static_bodies"] = double(scenery.size());
}

// A Gameplay frame at rest: career level 1 as it starts, nothing added, after twenty seconds of
// play (the objective typed and gone, the minimap and every part of the HUD showing), for ten
// seconds of frames: well within the level's countdown, as a level that has ended is not at rest.
void BM_GameplayFrameAtRest(benchmark::State& state) {
  auto runtime = GameplayRuntime(state, Setup(state.range(0)));
  if (!runtime) return;
  runtime->RunFrames(60 * 20);
  auto frame = [&] { runtime->Frame(kFrame); };
  for (auto _ : state) TimedFrame(frame);
  state.counters["aim_us"] = 20;
}
BENCHMARK(BM_GameplayFrameAtRest)
    ->Arg(kFramework)
    ->Arg(kLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

// Each size runs ours in both set-ups, then plain, in three rounds; one run of 600 frames each (a
// run is long and steady). The figures printed at the end are the medians of the rounds.
constexpr int kRounds = 3;
void RegisterRounds() {
  for (int size : {10, 100, 1000})
    for (int round = 0; round < kRounds; ++round) {
      benchmark::RegisterBenchmark("BM_Scene", BM_Scene)
          ->Args({size, kFramework})
          ->Args({size, kLevel})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
      benchmark::RegisterBenchmark("BM_ScenePlain", BM_ScenePlain)
          ->Arg(size)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
  idleMiB = IdlePeakMiB();
  RegisterRounds();
  RatioReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  const char* setups[] = {"framework", "level"};
  for (int setup : {kFramework, kLevel}) {
    std::string suffix = "/" + std::to_string(setup);
    if (double rest = reporter.Seconds("BM_GameplayFrameAtRest/" + std::to_string(setup)); rest > 0)
      std::printf("Gameplay frame at rest, %s: %.1f us%s\n", setups[setup], rest,  // the case's unit: us
                  setup == kFramework ? " (aim: 20 or less)" : "");
    for (const char* size : {"10", "100", "1000"}) {
      std::string ours = std::string("BM_Scene/") + size + suffix;
      std::string plain = std::string("BM_ScenePlain/") + size;
      double meanA = reporter.Counter(ours, "mean_ms"), meanB = reporter.Counter(plain, "mean_ms");
      double p95A = reporter.Counter(ours, "p95_ms"), p95B = reporter.Counter(plain, "p95_ms");
      if (meanA <= 0 || meanB <= 0) continue;
      std::printf(
          "whole scene, %s, %s enemies: mean %.3f ms / plain %.3f ms = %.2f, p95 %.3f ms / plain %.3f ms"
          " = %.2f%s\n",
          setups[setup], size, meanA, meanB, meanA / meanB, p95A, p95B, p95A / p95B,
          setup == kFramework ? " (aim: 1.2 or less)" : "");
    }
  }
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(bench::DataDir(), ignored);
  return 0;
}
