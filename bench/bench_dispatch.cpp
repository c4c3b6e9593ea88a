// Per-frame cost of dispatching the every-frame hook to many behaviours, in ns per behaviour.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {
class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  static void Describe(ClassInfo<Ticker>&) {}
};
REGISTER_CLASS(Ticker);

// A plain loop over the same objects calling the same virtual function: the floor to compare with.
void PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Ticker>> tickers;
  for (int i = 0; i < state.range(0); ++i) tickers.push_back(std::make_unique<Ticker>());
  for (auto _ : state) {
    for (auto& t : tickers) t->Update();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void UpdateDispatch(benchmark::State& state) {
  Log::SetEcho(false);
  RuntimeOptions options;
  options.openSettingsStore = false;
  Runtime runtime(options);
  for (int i = 0; i < state.range(0); ++i) runtime.CreateObject("T")->AddComponent<Ticker>();
  runtime.RunFrames(1);
  for (auto _ : state) runtime.Frame(1.0 / 60.0);
  // Frames with nothing but the dispatch: the counter is a whole frame divided by the behaviours.
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(PlainVirtualLoop)->Arg(1000)->Arg(10000);
BENCHMARK(UpdateDispatch)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
