// 1,000 simultaneous tweens advanced frame by frame: scale, local move, rotation and fade, each
// looping back and forth without end, so that the count stays fixed while they run.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/tween_system.h"
#include "platform/ui.h"

namespace {
void BM_Advance1000Tweens(benchmark::State& state) {
  Log::SetEcho(false);
  RuntimeOptions options;
  options.openSettingsStore = false;
  Runtime runtime(options);
  runtime.LoadSceneFromJson("Bench", Json::parse(R"({"objects": []})"));
  GameObject* canvas = runtime.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  const int kTweens = 1000;
  for (int i = 0; i < kTweens; ++i) {
    GameObject* o = runtime.CreateObject("T" + std::to_string(i), &canvas->GetTransform());
    Transform& t = o->GetTransform();
    TweenSpec settings;
    switch (i % 4) {
      case 0:
        settings = Tweens::ScaleTo(t, 1.5f, 1.0f);
        break;
      case 1:
        settings = Tweens::LocalMoveAxisTo(t, TweenAxis::Y, 80, 3.0f);
        break;
      case 2:
        settings = Tweens::LocalRotateTo(t, {0, 0, 17}, 0.2f);
        break;
      default:
        settings = Tweens::FadeTo(*o->AddComponent<Image>(), 0, 2.5f);
        break;
    }
    Tweens::Play(
        settings.SetEase(i % 2 ? Ease::OutBounce : Ease::InOutQuad).SetLoops(-1, LoopType::BackAndForth));
  }
  TweenSystem* tweens = runtime.GetSystem<TweenSystem>();
  if (tweens->ActiveCount() != kTweens) state.SkipWithError("not 1,000 tweens");
  for (auto _ : state) tweens->Advance(1.0f / 60, 1.0f / 60);
  // items: one tween advanced once; the time per item is the cost per tween per frame.
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Advance1000Tweens);
}  // namespace

BENCHMARK_MAIN();
