// 1,000 animated characters updated per frame: state machine, blended pose, events, root
// motion and curves, with and without the IK pass. Time per character = time / items.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_machine.h"
#include "platform/anim/ik.h"
#include "platform/base/log.h"

namespace {

// Each benchmark names a controller and says whether the IK pass runs, and one shared loop does
// the rest. The crowd is built before timing starts. Each pass then sets the parameters, updates
// every machine into its own frame and, if asked, hands that frame's pose to the IK pass. Setting
// the parameters is inside the timed loop, so its cost counts too.
constexpr int kCharacters = 1000;
constexpr float kFrame = 1 / 60.0f;

const AnimationLibrary& Library() {
  // Loaded on the first call, which comes from the Crowd constructor, so reading the files stays
  // out of the timing. A failed load is logged and the library is returned all the same.
  static AnimationLibrary library = [] {
    AnimationLibrary l;
    std::string folder = (std::filesystem::path(CONTENT_DIR) / "animation").string();
    if (Status loaded = l.LoadFolder(folder); !loaded) Log::Error("bench", loaded.Error());
    return l;
  }();
  return library;
}

// The three vectors run in parallel: index i is the same character in each.
struct Crowd {
  std::vector<AnimationMachine> machines;
  std::vector<AnimationFrame> frames;
  std::vector<IkGoals> goals;
  explicit Crowd(const char* controller) {
    auto def = Library().FindController(controller);
    machines.reserve(kCharacters);
    for (int i = 0; i < kCharacters; ++i) {
      machines.emplace_back(def);
      frames.emplace_back();
      IkGoals g;
      g[IkLimb::LeftFoot] = {{-0.1f, 0.05f, 0.1f}, {}, 1, 1};
      g[IkLimb::RightFoot] = {{0.1f, 0.05f, -0.1f}, {}, 1, 1};
      g.lookAtPosition = {0, 1.6f, 3};
      g.lookAtWeight = 1;
      goals.push_back(g);
    }
  }
  // Characters in every kind of state: walking, running, blending, attacking.
  void Drive(int frame) {
    static const NameId kVertical = NameId::Of("Vertical"), kIsMove = NameId::Of("IsMove"),
                        kUseItem = NameId::Of("UseItem"), kSpeed = NameId::Of("Speed"),
                        kPunch = NameId::Of("punchR");
    for (int i = 0; i < kCharacters; ++i) {
      AnimationMachine& m = machines[i];
      // The integer division raises each speed by one every 30 frames, wrapping from 6 to 0: at
      // frame 60 character 5 gets (5 + 2) % 7 = 0 and stands still.
      float speed = static_cast<float>((i + frame / 30) % 7);
      m.SetFloat(kVertical, speed);
      m.SetFloat(kSpeed, speed);
      m.SetBool(kIsMove, speed > 0);
      // Staggered by index so that attacks spread over the frames: 4 or 5 characters start one in
      // each frame, at frame 0 those numbered 0, 240, 480, 720 and 960.
      if ((i + frame) % 240 == 0) {
        m.SetTrigger(kUseItem);
        m.SetTrigger(kPunch);
      }
    }
  }
};

void UpdateCrowd(benchmark::State& state, const char* controller, bool ik) {
  Log::SetEcho(false);
  Crowd crowd(controller);
  int frame = 0;
  for (auto _ : state) {
    crowd.Drive(frame++);
    for (int i = 0; i < kCharacters; ++i) {
      crowd.machines[i].Update(kFrame, crowd.frames[i]);
      if (ik) ApplyIk(crowd.goals[i], crowd.frames[i].pose);
    }
    benchmark::DoNotOptimize(crowd.frames.data());
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
}

void BM_CharacterMachine(benchmark::State& s) { UpdateCrowd(s, "character", false); }
void BM_CharacterMachineWithIk(benchmark::State& s) { UpdateCrowd(s, "character", true); }
void BM_HeroMachine(benchmark::State& s) { UpdateCrowd(s, "hero", false); }
void BM_EnemyMachineWithIk(benchmark::State& s) { UpdateCrowd(s, "enemy", true); }

BENCHMARK(BM_CharacterMachine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterMachineWithIk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeroMachine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyMachineWithIk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
