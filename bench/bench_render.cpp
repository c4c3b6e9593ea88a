// What the GL renderer costs for a frame, in a window (run under a display, or
// `xvfb-run -a bench/bench_render`), at each quality level:
//  - CityBlockFrame: 2,000 boxes sharing 4 materials on a ground plane;
//  - CityView: the shipped gameplay scene seen from above the whole city.
// Each reports the draw calls, the shadow map's share of them, the triangles and the CPU time of
// handing the 3D pass to the driver (submit_ms). The software GL of a build machine makes whole
// frame times (ms_per_frame, the GPU work included) a poor guide to a phone; the counts and the
// submission time are what carries over.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/gl/gl_scene_pass.h"
#include "platform/sdl/window_app.h"
#include "tests/support/city_view.h"

namespace {
std::filesystem::path MakeContent() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "citybrawl-bench-render";
  std::filesystem::create_directories(dir / "materials");
  const char* colours[] = {"[0.8, 0.3, 0.2, 1]", "[0.3, 0.7, 0.3, 1]", "[0.3, 0.4, 0.8, 1]",
                           "[0.8, 0.8, 0.7, 1]"};
  for (int i = 0; i < 4; ++i)
    std::ofstream(dir / "materials" / ("m" + std::to_string(i) + ".json"))
        << "{\"colour\": " << colours[i] << "}";
  std::ofstream(dir / "materials" / "sky.json") << R"({"colour": [0.4, 0.6, 0.95, 1]})";
  std::ofstream(dir / "materials" / "ground.json") << R"({"colour": [0.4, 0.4, 0.4, 1]})";
  std::ofstream(dir / "build.json") << R"({"scenes": []})";
  return dir;
}

Json CityBlock() {
  Json objects = Json::array();
  objects.push_back(
      Json::parse(R"({"name": "Cam", "tag": "MainCamera", "position": [0, 30, -60], "rotation": [25, 0, 0],
      "components": [{"type": "Camera", "farClipPlane": 400}]})"));
  objects.push_back(
      Json::parse(R"({"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]})"));
  objects.push_back(Json::parse(R"({"name": "Ground", "scale": [20, 1, 20],
      "components": [{"type": "MeshRenderer", "mesh": "mesh:plane", "materials": ["material:ground"]}]})"));
  for (int i = 0; i < 2000; ++i) {
    float height = 1.0f + float((i * 7919) % 13);
    objects.push_back({{"name", "Box" + std::to_string(i)},
                       {"position", {float(i % 50) * 3 - 75, height / 2, float(i / 50) * 3}},
                       {"scale", {2, height, 2}},
                       {"components",
                        {{{"type", "MeshRenderer"},
                          {"mesh", "mesh:cube"},
                          {"materials", {"material:m" + std::to_string(i % 4)}}}}}});
  }
  return {{"settings", {{"sky", "material:sky"}}}, {"objects", objects}};
}

// One window for every run of the benchmarks, as the game has one for its whole life.
WindowApp* SharedWindow(benchmark::State& state) {
  Log::SetEcho(false);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  static std::string why;
  static std::unique_ptr<WindowApp> app = [] {
    WindowOptions window;
    window.vsync = false;
    Result<std::unique_ptr<WindowApp>> opened = WindowApp::Open(window);
    if (!opened) {
      why = opened.Error();
      return std::unique_ptr<WindowApp>();
    }
    return std::move(opened).Value();
  }();
  if (!app) state.SkipWithError(("no window (run under a display or xvfb-run): " + why).c_str());
  return app.get();
}

// Runs frames of what `runtime` shows at the benchmark's quality level and reports their cost.
void MeasureFrames(benchmark::State& state, Runtime& runtime, WindowApp& app) {
  App::SetQualityLevel(int(state.range(0)));
  runtime.RunFrames(3);  // meshes and textures uploaded, shaders warm
  double totalMs = 0, submitMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    runtime.Frame(1.0 / 60.0);
    app.Renderer()->ReadPixels();  // waits for the GPU, so the time is the frame's whole cost
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    submitMs += app.Renderer()->LastFrameStats().submitMilliseconds;
  }
  const GlFrameStats& stats = app.Renderer()->LastFrameStats();
  double frames = std::max<double>(1, double(state.iterations()));
  state.counters["draw_calls"] = stats.DrawCalls();
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["ui_draw_calls"] = stats.uiDrawCalls;
  state.counters["batches"] = stats.batches;
  state.counters["triangles"] = double(stats.triangles);
  state.counters["submit_ms"] = submitMs / frames;
  state.counters["ms_per_frame"] = totalMs / frames;
  state.SetLabel(App::QualityLevelSettings(int(state.range(0))).name);
}

void CityBlockFrame(benchmark::State& state) {
  WindowApp* app = SharedWindow(state);
  if (!app) return;
  RuntimeOptions options;
  options.headless = false;
  options.contentDir = MakeContent();
  options.openSettingsStore = false;
  Runtime runtime(options);
  std::string error = app->Attach(runtime).Error();
  if (!error.empty() || !(error = runtime.LoadSceneFromJson("CityBlock", CityBlock())).empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  MeasureFrames(state, runtime, *app);
  app->Detach();
}

void CityView(benchmark::State& state) {
  WindowApp* app = SharedWindow(state);
  if (!app) return;
  RuntimeOptions options;
  options.headless = false;
  options.contentDir = CONTENT_DIR;
  options.openSettingsStore = false;
  Runtime runtime(options);
  std::string error = app->Attach(runtime).Error();
  if (!error.empty() || !(error = runtime.LoadSceneNow("Gameplay").Error()).empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  runtime.RunFrames(3);  // the level sets itself up: the hero, its camera, the enemies
  if (OverlookCity(runtime))
    MeasureFrames(state, runtime, *app);
  else
    state.SkipWithError("the gameplay scene shows no city");
  app->Detach();
}
}  // namespace

BENCHMARK(CityBlockFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CityView)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
