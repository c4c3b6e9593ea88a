// Widget hit-testing over a tree of 2,000 widgets: a pointer event (hit test and hover bookkeeping)
// against the laid-out tree, and the layout pass that a frame with widget changes pays once.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/ui_system.h"

namespace {
// 40 panels of 49 images each (plus the panels' own images): 2,000 graphics on one canvas.
struct WidgetTree {
  Runtime runtime;
  UiSystem* ui = nullptr;
  WidgetTree() : runtime(Options()) {
    runtime.LoadSceneFromJson("Bench", Json::parse(R"({"objects": []})"));
    GameObject* canvas = runtime.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int p = 0; p < 40; ++p) {
      GameObject* panel = runtime.CreateObject("Panel" + std::to_string(p), &canvas->GetTransform());
      auto* rt = panel->AddComponent<RectTransform>();
      rt->sizeDelta = {300, 300};
      panel->GetTransform().SetLocalPosition({float(p % 8) * 140 - 490, float(p / 8) * 120 - 240, 0});
      panel->AddComponent<Image>();
      for (int i = 0; i < 49; ++i) {
        GameObject* cell = runtime.CreateObject("Cell", &panel->GetTransform());
        auto* crt = cell->AddComponent<RectTransform>();
        crt->sizeDelta = {40, 40};
        cell->GetTransform().SetLocalPosition({float(i % 7) * 42 - 126, float(i / 7) * 42 - 126, 0});
        cell->AddComponent<Image>()->raycastTarget = (i % 3) != 0;
      }
    }
    ui = runtime.GetSystem<UiSystem>();
    runtime.RunFrames(1);
  }
  static RuntimeOptions Options() {
    Log::SetEcho(false);
    RuntimeOptions o;
    o.openSettingsStore = false;
    return o;
  }
};

// Points spread over the screen, most of them over widgets.
Vec2 PointAt(int i) { return {float((i * 7919) % 1280), float((i * 104729) % 720)}; }

void BM_PointerEventOver2000Widgets(benchmark::State& state) {
  WidgetTree tree;
  if (tree.ui->Widgets().size() != 2000) state.SkipWithError("the tree is not 2,000 widgets");
  int i = 0;
  for (auto _ : state) {
    tree.ui->PointerMove(-1, PointAt(i++));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerEventOver2000Widgets);

void BM_HitTest2000Widgets(benchmark::State& state) {
  WidgetTree tree;
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tree.ui->HitTest(PointAt(i++)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest2000Widgets);

// After widgets are shown, hidden or moved, the next hit test lays the tree out again.
void BM_LayoutOf2000Widgets(benchmark::State& state) {
  WidgetTree tree;
  int i = 0;
  for (auto _ : state) {
    tree.ui->LayoutChanged();
    benchmark::DoNotOptimize(tree.ui->HitTest(PointAt(i++)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayoutOf2000Widgets);
}  // namespace

BENCHMARK_MAIN();
