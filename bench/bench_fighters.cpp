// Fighter enemies, headless: N of the game's Gunman template (EnemyAI on a navigation agent, its
// animation, health and effects) chasing a hero that walks a circle through the city, on the city's
// shipped navigation mesh, for 600 frames at 1/60 s, seen by a camera behind the hero. Every fighter knows
// the hero from the start, so each frame it pursues, chases or stands and aims, as its distance says.
//
// Beside it, a "Plain" case does the same work with Detour's crowd and Bullet used directly: the
// same agents and mesh, a destination given every frame (replanned once it is 2 m off the plan),
// the same complete-path tests (at most 8 a frame among all, an answer reused while the hero and
// the fighter stay in the same 2 m cells), the same aiming ray from the gun point of each fighter
// within attack range, against the city's boxes and every fighter's capsule, stepped at 50 Hz.
//
// Both cases run one untimed frame after set-up (see kWarmUpFrames) before the 600 timed ones.
//
// Prints the mean and 95th-percentile frame time of each case, the cost per fighter added from 100
// to 1,000 (aim: 5 us or less) and ours over plain (aim: 1.3 or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bullet/plain_bullet.h"
#include "bench/recast/plain_crowd.h"
#include "bench/support/bench_runtime.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/static_scenery.h"
#include "combat/enemy_ai.h"
#include "platform/animation.h"
#include "platform/navigation_system.h"
#include "platform/physics.h"

namespace {

// 600 frames; BENCH_FRAMES sets fewer (or more) for a run under a profiler.
const int kFrames = bench::FromEnvironment("BENCH_FRAMES", 600);
// Frames run after set-up and before the timing, in both cases alike: ours starts its behaviours,
// makes its bodies and binds its rigs in its first frame, work the plain case does before its loop.
// A profiled short run sets more with BENCH_WARMUP (the city's colliders come to rest in the
// first second, so a short run from the start would count them as working).
const int kWarmUpFrames = bench::FromEnvironment("BENCH_WARMUP", 1);
constexpr double kFrame = 1.0 / 60;
// The Gunman template's ranges, agent and gun point.
constexpr float kFollowRange = 18, kAttackRange = 9;
constexpr float kAimRayLength = 100;
const Vec3 kGunPoint{0.22f, 1.35f, 0.55f};
const plain_crowd::AgentShape kGunmanAgent{0.4f, 4.2f, 12};
// The path-test budget and the cell its answers are kept in, as the fighters have them.
constexpr int kPathTestsPerFrame = EnemyAI::kPathTestsPerFrame;
constexpr float kAnswerCell = 2;
constexpr float kReplanDrift = 2;

// The hero walks a circle of 30 m round the middle of the map once a minute, on the mesh.
Vec3 HeroAt(const NavMesh& mesh, double t) {
  double a = t * 2 * 3.14159265 / 60;
  Vec3 p{float(30 * std::cos(a)), 0, float(30 * std::sin(a))};
  return mesh.NearestPoint(p).value_or(p);
}
// The game's follow camera as it stands behind the walking hero: 5 m back, 20 degrees down, round
// a pivot 1.7 m up. Fighters out of its view skip their pose, as in the game.
void PlaceCamera(Transform& camera, Vec3 hero, double t) {
  double a = t * 2 * 3.14159265 / 60;
  Vec3 walking{float(-std::sin(a)), 0, float(std::cos(a))};
  Vec3 pivot = hero + Vec3::Up() * 1.7f;
  float pitch = 20 * kDegToRad;
  camera.SetPosition(pivot - walking * (5 * std::cos(pitch)) + Vec3::Up() * (5 * std::sin(pitch)));
  camera.LookAt(pivot);
}
// Fighters start spread over a disc round the middle (a sunflower pattern fills it evenly for any
// N), at the mesh point nearest.
Vec3 FighterStart(const NavMesh& mesh, int i) {
  float angle = float(i) * 2.39996f, radius = 8 + 45 * std::sqrt(float(i) / 1000.0f);
  Vec3 around{radius * std::cos(angle), 0, radius * std::sin(angle)};
  return mesh.NearestPoint(around).value_or(around);
}

long long CellKey(Vec3 a, Vec3 b) {
  auto cell = [](float v) { return (long long)std::floor(v / kAnswerCell) & 0xFFFF; };
  return (cell(a.x) << 48) | (cell(a.z) << 32) | (cell(b.x) << 16) | cell(b.z);
}

// The city and the hero (whose kit health the shots lower), on the navigation settings of the Gameplay scene
// (whose mesh file it loads), with room in the crowd for every fighter.
Json FighterScene() {
  Json hero = {{"name", "Hero"},
               {"tag", "Player"},
               {"components",
                {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                 {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
                 {{"type", "KitHealth"}, {"maxHealth", 100}, {"currentHealth", 100}}}}};
  return {{"settings", {{"navigation", {{"cellSize", 0.4}, {"tileSize", 64}, {"maxAgents", 1024}}}}},
          {"objects",
           {{{"template", "City"}, {"name", "City"}},
            hero,
            {{"name", "Camera"},
             {"tag", "MainCamera"},
             {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}}}}};
}

std::unique_ptr<Runtime> CityRuntime(benchmark::State& state) {
  auto runtime = bench::WithScene(state, bench::Options(kFrame), "Gameplay", FighterScene());
  if (!runtime) return nullptr;
  auto* navigation = runtime->GetSystem<NavigationSystem>();
  if (navigation->Source() != NavigationSystem::MeshSource::File) {
    state.SkipWithError("the city's mesh file does not match the city: rebuild it");
    return nullptr;
  }
  return runtime;
}

// Mean, 95th percentile and checksum of a run's frame times (seconds).
void Report(benchmark::State& state, std::vector<double>& frames, double checksum) {
  std::sort(frames.begin(), frames.end());
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters["mean_us"] = sum / double(frames.size()) * 1e6;
  state.counters["p95_us"] = frames[size_t(double(frames.size() - 1) * 0.95)] * 1e6;
  state.counters["checksum"] = checksum;
}

// The timed frames of each case, apart from the warm-up, so that a profiler can count them alone
// (callgrind --toggle-collect='*TimedFrame*', or '*TimedPlainFrame*').
[[gnu::noinline]] void TimedFrame(Runtime& runtime) { runtime.Frame(kFrame); }

void BM_Fighters(benchmark::State& state) {
  const int count = int(state.range(0));
  std::vector<double> frames;
  double checksum = 0;
  long long posed = 0;
  for (auto _ : state) {
    auto made = CityRuntime(state);
    if (!made) return;
    Runtime& runtime = *made;
    NavMesh& mesh = *runtime.GetSystem<NavigationSystem>()->Mesh();
    GameObject* hero = runtime.Find("Hero");
    GameObject* camera = runtime.Find("Camera");
    std::vector<EnemyAI*> fighters;
    std::vector<Animation*> animations;
    for (int i = 0; i < count; ++i) {
      GameObject* gunman =
          runtime.Instantiate(TemplateAsset{"Gunman"}, FighterStart(mesh, i), Quat::Identity());
      auto* ai = gunman->GetComponent<EnemyAI>();
      ai->EnemyKnowFlag = true;
      fighters.push_back(ai);
      animations.push_back(gunman->GetComponent<Animation>());
    }
    frames.clear();
    posed = 0;
    for (int f = -kWarmUpFrames; f < kFrames; ++f) {
      auto start = std::chrono::steady_clock::now();
      Vec3 heroAt = HeroAt(mesh, runtime.Time().time);
      hero->GetTransform().SetPosition(heroAt);
      PlaceCamera(camera->GetTransform(), heroAt, runtime.Time().time);
      if (f < 0) {
        runtime.Frame(kFrame);
        continue;
      }
      TimedFrame(runtime);
      frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      for (Animation* animation : animations) posed += !animation->PoseSkipped();
    }
    checksum = 0;
    for (EnemyAI* ai : fighters) {
      Vec3 p = ai->GetTransform().Position();
      checksum += p.x + p.z;
    }
  }
  Report(state, frames, checksum);
  // The share of fighters' frames that were posed (the rest were out of the camera's view).
  state.counters["posed"] = double(posed) / (double(kFrames) * std::max(count, 1));
}

// One fighter of the plain case: its agent, capsule, facing and kept path answer.
struct PlainFighter {
  int agent = -1;
  std::unique_ptr<btRigidBody> capsule;
  Vec3 forward{0, 0, 1};
  Vec3 planned;
  bool hasPlan = false, hasAnswer = false, valid = false;
  long long answerKey = 0;
};

// Everything the plain case steps.
struct PlainWorld {
  const NavMesh& mesh;
  plain_crowd::Crowd& crowd;
  plain_bullet::Scene& physics;
  btRigidBody& hero;
  std::vector<PlainFighter>& fighters;
  double time = 0, accumulator = 0;
};

void PlaceCapsule(btRigidBody& body, Vec3 p) {
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(btVector3(p.x, p.y + 0.9f, p.z));
  body.setWorldTransform(pose);
}

// One frame of the plain case.
void PlainFrame(PlainWorld& w) {
  Vec3 q = HeroAt(w.mesh, w.time);
  PlaceCapsule(w.hero, q);
  w.accumulator += kFrame;
  while (w.accumulator + 1e-9 >= plain_bullet::kStep) {
    w.accumulator -= plain_bullet::kStep;
    benchmark::DoNotOptimize(w.physics.Step());
  }
  int testsLeft = kPathTestsPerFrame;
  for (PlainFighter& fighter : w.fighters) {
    if (fighter.agent < 0) continue;
    Vec3 own = w.crowd.Position(fighter.agent);
    float d = Distance(own, q);
    Vec3 target = own;
    if ((d < kFollowRange && d > kAttackRange) || d > kFollowRange) {
      target = q;
    } else if (d < kAttackRange) {
      Vec3 origin = own + Quat::LookRotation(fighter.forward) * kGunPoint;
      Vec3 end = origin + fighter.forward * kAimRayLength;
      btCollisionWorld::ClosestRayResultCallback ray(btVector3(origin.x, origin.y, origin.z),
                                                     btVector3(end.x, end.y, end.z));
      w.physics.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
      benchmark::DoNotOptimize(ray.m_collisionObject == &w.hero);
      Vec3 face{q.x - own.x, 0, q.z - own.z};
      if (face.Length() > 1e-4f) fighter.forward = face.Normalized();
    }
    if (!fighter.hasPlan || Distance(target, fighter.planned) > kReplanDrift) {
      w.crowd.Request(fighter.agent, target);
      fighter.planned = target;
      fighter.hasPlan = true;
    }
    long long key = CellKey(target, own);
    if ((!fighter.hasAnswer || key != fighter.answerKey) && testsLeft > 0) {
      --testsLeft;
      fighter.hasAnswer = true;
      fighter.answerKey = key;
      fighter.valid = w.crowd.CompletePath(fighter.agent, target);
    }
  }
  w.crowd.Update(float(kFrame));
  for (PlainFighter& fighter : w.fighters) {
    if (fighter.agent < 0) continue;
    const float* v = w.crowd.Agent(fighter.agent).vel;
    if (v[0] * v[0] + v[2] * v[2] > 0.01f) fighter.forward = Vec3{v[0], 0, v[2]}.Normalized();
    PlaceCapsule(*fighter.capsule, w.crowd.Position(fighter.agent));
  }
  w.time += kFrame;
}

[[gnu::noinline]] void TimedPlainFrame(PlainWorld& w) { PlainFrame(w); }

void BM_FightersPlain(benchmark::State& state) {
  const int count = int(state.range(0));
  NavMeshResult loaded = NavMesh::LoadFile(std::string(CONTENT_DIR) + "/scenes/Gameplay.navmesh");
  if (!loaded) return state.SkipWithError(loaded.error.c_str());
  NavMesh& mesh = *loaded.mesh;
  std::vector<bench::StaticShape> city;
  if (auto runtime = CityRuntime(state)) city = bench::StaticScenery(*runtime);
  if (city.empty()) return;
  std::vector<double> frames;
  double checksum = 0;
  for (auto _ : state) {
    plain_crowd::Crowd crowd(mesh, std::max(count, 1), kGunmanAgent);
    plain_bullet::Scene physics;
    bench::AddStaticScenery(physics, city);  // the city's colliders as the runtime built them
    btCapsuleShape capsuleShape(0.4f, 1.0f);
    auto kinematic = [&] {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &capsuleShape);
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      physics.world.addRigidBody(body.get());
      return body;
    };
    std::unique_ptr<btRigidBody> heroBody = kinematic();
    std::vector<PlainFighter> fighters(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      fighters[size_t(i)].agent = crowd.Add(FighterStart(mesh, i));
      fighters[size_t(i)].capsule = kinematic();
      PlaceCapsule(*fighters[size_t(i)].capsule, FighterStart(mesh, i));
    }
    PlainWorld world{mesh, crowd, physics, *heroBody, fighters};
    frames.clear();
    for (int f = -kWarmUpFrames; f < kFrames; ++f) {
      auto start = std::chrono::steady_clock::now();
      if (f < 0) {
        PlainFrame(world);
        continue;
      }
      TimedPlainFrame(world);
      frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    checksum = 0;
    for (PlainFighter& fighter : fighters) {
      if (fighter.agent < 0) continue;
      Vec3 p = crowd.Position(fighter.agent);
      checksum += p.x + p.z;
      physics.world.removeRigidBody(fighter.capsule.get());
    }
    physics.world.removeRigidBody(heroBody.get());
  }
  Report(state, frames, checksum);
}

// Each size runs ours, then plain; one run of 600 frames each (a run is long and steady).
BENCHMARK(BM_Fighters)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FightersPlain)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Fighters)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FightersPlain)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Fighters)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FightersPlain)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  auto mean = [&](const std::string& name) { return reporter.Counter(name, "mean_us"); };
  for (const char* size : {"10", "100", "1000"}) {
    double ours = mean(std::string("BM_Fighters/") + size),
           plain = mean(std::string("BM_FightersPlain/") + size);
    if (ours > 0 && plain > 0)
      std::printf("%4s fighters: mean frame %.1f us / plain %.1f us = %.2f (aim: 1.3 or less)\n", size, ours,
                  plain, ours / plain);
  }
  for (auto [side, label] : {std::pair{"BM_Fighters/", "ours"}, std::pair{"BM_FightersPlain/", "plain"}}) {
    double low = mean(std::string(side) + "100"), high = mean(std::string(side) + "1000");
    if (low > 0 && high > 0)
      std::printf("%s: %.2f us per fighter added from 100 to 1,000 (aim: 5 or less)\n", label,
                  (high - low) / 900);
  }
  benchmark::Shutdown();
  return 0;
}
