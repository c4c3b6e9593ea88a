// Headless runtimes for the benchmarks that run the whole engine: made with the settings store
// closed (or in a folder of their own), stepping a fixed frame time, with the scene loaded; a
// scene that fails to load skips the case with its error.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace bench {

// A count from the environment (BENCH_FRAMES and the like, for a run under a profiler), or
// `fallback` when it is unset or not above 0.
inline int FromEnvironment(const char* name, int fallback) {
  const char* set = std::getenv(name);
  int value = set ? std::atoi(set) : 0;
  return value > 0 ? value : fallback;
}

// A headless runtime with no settings store, stepping `frameTime` per frame over `contentDir`
// (the shipped content when empty).
inline RuntimeOptions Options(double frameTime, const std::filesystem::path& contentDir = {}) {
  RuntimeOptions options;
  options.contentDir = contentDir.empty() ? std::filesystem::path(CONTENT_DIR) : contentDir;
  options.openSettingsStore = false;
  options.frameTime = frameTime;
  return options;
}

// A settings folder of this process's own, for runtimes that keep settings as the game does.
inline std::filesystem::path DataDir() {
  return std::filesystem::temp_directory_path() / ("bench_" + std::to_string(getpid()));
}

// `options` with `scene` loaded from inline data under `name`, or null after skipping the case.
inline std::unique_ptr<Runtime> WithScene(benchmark::State& state, const RuntimeOptions& options,
                                          const std::string& name, const Json& scene) {
  Log::SetEcho(false);
  auto runtime = std::make_unique<Runtime>(options);
  if (std::string error = runtime->LoadSceneFromJson(name, scene); !error.empty()) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return runtime;
}

// `options` with the content's scene `name` loaded, or null after skipping the case.
inline std::unique_ptr<Runtime> WithContentScene(benchmark::State& state, const RuntimeOptions& options,
                                                 const std::string& name) {
  Log::SetEcho(false);
  auto runtime = std::make_unique<Runtime>(options);
  if (Status loaded = runtime->LoadSceneNow(name); !loaded) {
    state.SkipWithError(loaded.Error().c_str());
    return nullptr;
  }
  return runtime;
}

}  // namespace bench
