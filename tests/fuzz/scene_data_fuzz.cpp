// Fuzz target for scene data: any text is read as a scene file and built into a scene of a
// headless runtime over the shipped content (its classes and templates). It must be refused with
// one error naming the file, or start as a scene.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/engine.h"
#include "platform/scene_builder.h"

namespace {
// Made once and never destroyed: the fuzzer ends the process with exit(), and a runtime torn down
// among the other statics would outlive the object table it releases into.
Runtime& FuzzRuntime() {
  static Runtime* runtime = [] {
    Log::SetEcho(false);
    RuntimeOptions options;
    options.contentDir = CONTENT_DIR;
    options.headless = true;
    options.openSettingsStore = false;
    return new Runtime(options);
  }();
  return *runtime;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Runtime& runtime = FuzzRuntime();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Json scene;
  std::string error;
  if (SceneBuilder::ParseText(text, "fuzz.json", scene, error)) {
    error = runtime.LoadSceneFromJson("Fuzz", scene, "fuzz.json");
    if (!error.empty() && error.find("fuzz.json") == std::string::npos) __builtin_trap();
    if (error.empty()) runtime.Frame(runtime.Options().frameTime);
  } else if (error.rfind("fuzz.json: ", 0) != 0) {
    __builtin_trap();  // a refusal names the file
  }
  Log::ClearCaptured();
  return 0;
}
