// Frames of a city block: 2,000 boxes sharing 4 materials on a ground plane, drawn by the GL
// renderer in a window (run under a display, or `xvfb-run -a bench/bench_render`). Reports the
// draw calls per frame beside the time per frame, at the highest and the lowest quality level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/gl/gl_scene_pass.h"
#include "platform/sdl/window_app.h"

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

void CityBlockFrame(benchmark::State& state) {
  Log::SetEcho(false);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // One window for every run of the benchmark, as the game has one for its whole life.
  static std::string why;
  static std::unique_ptr<WindowApp> app = [] {
    WindowOptions window;
    window.vsync = false;
    return WindowApp::Open(window, why);
  }();
  if (!app) {
    state.SkipWithError(("no window (run under a display or xvfb-run): " + why).c_str());
    return;
  }
  RuntimeOptions options;
  options.headless = false;
  options.contentDir = MakeContent();
  options.openSettingsStore = false;
  Runtime runtime(options);
  std::string attachError;
  if (!app->Attach(runtime, attachError)) {
    state.SkipWithError(attachError.c_str());
    return;
  }
  std::string error = runtime.LoadSceneFromJson("CityBlock", CityBlock());
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  App::SetQualityLevel(int(state.range(0)));
  runtime.RunFrames(3);  // meshes and textures uploaded, shaders warm
  double totalMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    runtime.Frame(1.0 / 60.0);
    app->Renderer()->ReadPixels();  // waits for the GPU, so the time is the frame's whole cost
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const GlFrameStats& stats = app->Renderer()->LastFrameStats();
  state.counters["draw_calls"] = stats.DrawCalls();
  state.counters["scene_draw_calls"] = stats.sceneDrawCalls;
  state.counters["renderers"] = stats.instances;
  state.counters["ms_per_frame"] = state.iterations() ? totalMs / double(state.iterations()) : 0;
  state.SetLabel(App::QualityLevelSettings(int(state.range(0))).name);
  app->Detach();
}
}  // namespace

BENCHMARK(CityBlockFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
