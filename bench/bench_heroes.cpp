// On-foot characters walking and animating among the city's boxes: the kit's hero (character body,
// motor, animation component) against a plain case doing the same capsule sweeps with Bullet
// directly (rise by the step height, slide across, settle down, up to 4 slides each) and running
// the same animation machine. 10 and 100 characters, a second (60 frames) per pass; prints the marginal cost
// per character of both sides and their ratio (aim: 1.2 or less).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bullet/plain_character.h"
#include "bench/support/ratio_reporter.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/animation_machine.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace {

// Both sides take their boxes from one cached list and their walkers from one seeded generator, so
// they face the same city from the same starts. The kit side turns these into a scene and runs
// whole runtime frames with a key held down. The plain side moves Bullet bodies itself and feeds
// the resulting motion to its animation machines. Set-up stays outside the timed loops, and main
// works out the cost per character from the 10 and 100 sizes of each side.
constexpr int kFrames = 60;
constexpr float kFrame = 1 / 60.0f;
constexpr float kWalk = 3.0f, kGravity = 20.0f, kGroundHold = 2.0f;
using plain_character::kHeight;
using plain_character::kRadius;
// Used both as the kit controller's step offset and as the plain side's lift, so the two must stay
// one value for a fair comparison.
constexpr float kStep = 0.35f;

// The size is the full extent; code that needs half extents divides it by 2.
struct Box {
  Vec3 centre, size;
};

// The city's collision boxes (ground, slabs, buildings, boundary, props), as its template has them.
const std::vector<Box>& CityBoxes() {
  // Read once and kept for both sides. Parsing is set to accept comments and not to throw, so a
  // missing or malformed file yields an empty list.
  static std::vector<Box> boxes = [] {
    std::vector<Box> out;
    std::ifstream file(std::filesystem::path(CONTENT_DIR) / "templates" / "City.json");
    std::stringstream text;
    text << file.rdbuf();
    Json city = Json::parse(text.str(), nullptr, false, true);
    if (city.is_discarded()) return out;
    for (const Json& child : city["children"])
      if (child.value("name", "") == "Colliders")
        for (const Json& group : child["children"])
          for (const Json& c : group.value("components", Json::array()))
            if (c.value("type", "") == "BoxCollider")
              out.push_back({{c["center"][0], c["center"][1], c["center"][2]},
                             {c["size"][0], c["size"][1], c["size"][2]}});
    return out;
  }();
  return boxes;
}

// Start points on open ground near the city's middle, and a heading each (degrees), the same for
// both sides.
struct Walker {
  Vec3 start;
  float heading;
};
// Draws points from a fixed seed and rejects those too close to a box until it has enough, so a
// given count yields the same walkers on every call.
std::vector<Walker> Walkers(int count) {
  std::vector<Walker> out;
  uint32_t seed = 12345;
  // The 32-bit seed wraps on overflow by design, and dividing by 2^32 brings it to the range 0 to
  // 1. Changing the order or number of draws changes every later walker.
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0f; };
  while (int(out.size()) < count) {
    Vec3 p{(next() - 0.5f) * 160, 0.2f, (next() - 0.5f) * 160};
    bool clear = true;
    // A box blocks a point if its top is above 0.3 and the point lies within its footprint widened
    // by 1 on each side. A ground slab with its top at 0 is ignored, while a tall box 10 wide
    // centred on x = 0 rules out x between -6 and 6 along its depth.
    for (const Box& b : CityBoxes())
      if (b.centre.y + b.size.y / 2 > 0.3f && std::fabs(p.x - b.centre.x) < b.size.x / 2 + 1 &&
          std::fabs(p.z - b.centre.z) < b.size.z / 2 + 1)
        clear = false;
    if (clear) out.push_back({p, next() * 360});
  }
  return out;
}

// ---------------------------------------------------------------- the kit's heroes

Json HeroScene(int count) {
  Json colliders = Json::array();
  for (const Box& b : CityBoxes())
    colliders.push_back({{"type", "BoxCollider"},
                         {"center", {b.centre.x, b.centre.y, b.centre.z}},
                         {"size", {b.size.x, b.size.y, b.size.z}}});
  Json objects =
      Json::array({{{"name", "City"}, {"components", colliders}},
                   {{"name", "Input"}, {"components", Json::array({{{"type", "PlayerControls"}}})}}});
  std::vector<Walker> walkers = Walkers(count);
  // All the motors name the same Input object, so one key press reaches everyone, while each has
  // its own View object turned to its walker's heading. The capsule centre at half height puts the
  // object's position at the feet.
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    objects.push_back({{"name", "View" + n}, {"rotation", {0, walkers[i].heading, 0}}});
    objects.push_back({{"name", "Hero" + n},
                       {"position", {walkers[i].start.x, walkers[i].start.y, walkers[i].start.z}},
                       {"components", Json::array({{{"type", "Animation"}, {"controller", "controller:hero"}},
                                                   {{"type", "CharacterController"},
                                                    {"radius", kRadius},
                                                    {"height", kHeight},
                                                    {"center", {0, kHeight / 2, 0}},
                                                    {"stepOffset", kStep}},
                                                   {{"type", "HeroMotor"},
                                                    {"controls", "Input:PlayerControls"},
                                                    {"view", "View" + n}}})}});
  }
  return {{"objects", objects}};
}

void BM_KitHeroes(benchmark::State& state) {
  Log::SetEcho(false);
  const int count = int(state.range(0));
  RuntimeOptions options;
  options.openSettingsStore = false;
  options.contentDir = CONTENT_DIR;
  auto runtime = std::make_unique<Runtime>(options);
  std::string error = runtime->LoadSceneFromJson("Heroes", HeroScene(count));
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The scene runs two frames before the key goes down and one after, all untimed, so the passes
  // start with the heroes already under way. The runtime is built once, and each pass goes on from
  // where the last one ended.
  runtime->RunFrames(2);
  SimulatedInput::KeyDown(KeyCode::W);
  runtime->RunFrames(1);
  // Each pass walks everyone on for a second, into walls and along them as it comes.
  for (auto _ : state) runtime->RunFrames(kFrames);
  double travelled = 0;
  for (int i = 0; i < count; ++i)
    travelled += runtime->Find("Hero" + std::to_string(i))->GetTransform().Position().x;
  benchmark::DoNotOptimize(travelled);
}

// ---------------------------------------------------------------- plain Bullet and the machine

const AnimationLibrary& Library() {
  static AnimationLibrary library = [] {
    AnimationLibrary l;
    if (Status loaded = l.LoadFolder((std::filesystem::path(CONTENT_DIR) / "animation").string()); !loaded)
      std::fprintf(stderr, "%s\n", loaded.Error().c_str());
    return l;
  }();
  return library;
}

// Walkers, bodies, machines, frames and fall speeds share one index. As in the kit case, positions
// carry over from pass to pass.
void BM_PlainHeroes(benchmark::State& state) {
  Log::SetEcho(false);
  const int count = int(state.range(0));
  std::vector<Walker> walkers = Walkers(count);
  auto controller = Library().FindController("hero");
  static const NameId kSpeed = NameId::Of("Speed"), kGrounded = NameId::Of("IsGrounded");
  auto plain = std::make_unique<plain_character::World>();
  for (const Box& b : CityBoxes()) {
    // Bullet takes half extents and does not own its shapes, so the world's list has to keep them
    // alive as long as the bodies use them.
    plain->shapes.push_back(
        std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)));
    plain->Add(plain->shapes.back().get(), b.centre);
  }
  std::vector<btCollisionObject*> bodies;
  std::vector<AnimationMachine> machines;
  std::vector<AnimationFrame> frames(count);
  std::vector<float> fall(count, 0);
  machines.reserve(count);
  for (const Walker& w : walkers) {
    // The start point is at the feet but a Bullet capsule is placed by its centre, hence the lift
    // by half the height.
    bodies.push_back(plain->Add(&plain->capsule, w.start + Vec3{0, kHeight / 2, 0}));
    machines.emplace_back(controller);
  }
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      for (int i = 0; i < count; ++i) {
        float r = walkers[i].heading * kDegToRad;
        // Heading 0 walks along +z and 90 along +x, 3 / 60 = 0.05 per frame.
        btVector3 across(std::sin(r) * kWalk * kFrame, 0, std::cos(r) * kWalk * kFrame);
        btVector3 pos = bodies[i]->getWorldTransform().getOrigin(), before = pos;
        // On the ground the fall speed was reset to 0, so it restarts at 2, which keeps pressing
        // the walker down. In the air it grows by 20 / 60 a frame: 2, 2.33, 2.67.
        fall[i] = fall[i] <= 0 ? kGroundHold : fall[i] + kGravity * kFrame;
        // The order matters: the lift clears low edges, the move across follows, and the last
        // sweep takes the lift back and adds the fall, at rest 0.35 + 2 / 60 = 0.383 down. Only
        // that last sweep tells whether the walker is grounded.
        plain->Slide(bodies[i], pos, btVector3(0, kStep, 0), false);
        plain->Slide(bodies[i], pos, across, true);
        bool grounded = plain->Slide(bodies[i], pos, btVector3(0, -(kStep + fall[i] * kFrame), 0), false);
        if (grounded) fall[i] = 0;
        bodies[i]->getWorldTransform().setOrigin(pos);
        // The origin was set directly, so Bullet's broadphase would keep the old bounds without
        // this.
        plain->world.updateSingleAabb(bodies[i]);
        btVector3 moved = pos - before;
        moved.setY(0);
        // The speed comes from the distance really covered, without its vertical part, so a walker
        // stopped by a wall animates as standing and a free one gets 0.05 * 60 = 3.
        machines[i].SetFloat(kSpeed, moved.length() / kFrame);
        machines[i].SetBool(kGrounded, grounded);
        machines[i].Update(kFrame, frames[i]);
      }
    }
  }
  double travelled = 0;
  for (auto* b : bodies) travelled += b->getWorldTransform().getOrigin().x();
  benchmark::DoNotOptimize(travelled);
}

BENCHMARK(BM_KitHeroes)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainHeroes)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The reporter keeps times in the benchmarks' unit, milliseconds.
  auto marginal = [&](const char* name) {
    // Subtracting the two sizes cancels the cost that does not depend on the count, and 90 is the
    // number of characters added. With 6 ms and 60 ms the result is 54 / 90 / 60 = 0.01 ms,
    // printed as 10 us.
    double t10 = reporter.Seconds(std::string(name) + "/10"),
           t100 = reporter.Seconds(std::string(name) + "/100");
    return (t100 - t10) / 90 / kFrames;  // milliseconds per character per frame
  };
  double kit = marginal("BM_KitHeroes"), plain = marginal("BM_PlainHeroes");
  if (kit > 0 && plain > 0)
    std::printf(
        "marginal cost per character and frame: kit %.2f us, plain %.2f us, ratio %.2f (aim: 1.2 or less)\n",
        kit * 1e3, plain * 1e3, kit / plain);
  benchmark::Shutdown();
  return 0;
}
