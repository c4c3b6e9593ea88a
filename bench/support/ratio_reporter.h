// A console reporter that keeps each benchmark's fastest repetition (CPU time, in the case's own
// unit) and the counters of each of its runs, so that a program can print its ratios against the
// plain-library cases once every case has run. A case registered more than once (in rounds, each
// beside its plain case, so that a busy moment of the machine spoils one round and not the figure)
// reads its counters as the median of its runs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      std::string name = run.run_name.function_name + "/" + run.run_name.args;
      auto [it, fresh] = seconds.emplace(name, run.GetAdjustedCPUTime());
      if (!fresh) it->second = std::min(it->second, run.GetAdjustedCPUTime());
      counters[name].push_back(run.counters);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The fastest time of `name` ("Function/args") in its unit, or 0 when it did not run.
  double Seconds(const std::string& name) const {
    auto it = seconds.find(name);
    return it == seconds.end() ? 0 : it->second;
  }
  // Prints "`what`: `ours` / `plain` = ratio (aim: `aim` or less)" from the fastest times; false
  // (and nothing printed) when either case did not run.
  bool PrintRatio(const std::string& what, const std::string& ours, const std::string& plain,
                  double aim) const {
    double a = Seconds(ours), b = Seconds(plain);
    if (a <= 0 || b <= 0) return false;
    std::printf("%s: %.3f (aim: %.1f or less)\n", what.c_str(), a / b, aim);
    return true;
  }
  // Counter `key` of `name` ("Function/args"), the median of its runs (the lower middle one of an
  // even number), or 0 when the case did not run or has no such counter.
  double Counter(const std::string& name, const std::string& key) const {
    auto it = counters.find(name);
    if (it == counters.end()) return 0;
    std::vector<double> values;
    for (const benchmark::UserCounters& run : it->second)
      if (auto counter = run.find(key); counter != run.end()) values.push_back(double(counter->second));
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
  }
  std::map<std::string, double> seconds;
  std::map<std::string, std::vector<benchmark::UserCounters>> counters;
};

// Runs the benchmarks the command line selects through `reporter`; false (after saying why) when
// the command line holds arguments nobody knows.
inline bool RunBenchmarks(int argc, char** argv, RatioReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}
