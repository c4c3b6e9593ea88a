// Rebakes the navigation mesh files shipped beside scenes: loads each named scene headless,
// bakes its navigation geometry with its navigation settings, and writes content/scenes/NAME.navmesh.
//
//   navmesh_bake [--content DIR] SCENE...
//
// Run it after changing a scene's geometry or navigation settings; a scene whose file no longer
// matches is baked at load instead (slower) and says so in the log.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/navigation_system.h"

int main(int argc, char** argv) {
  RuntimeOptions options;
  options.headless = true;
  options.openSettingsStore = false;
  std::vector<std::string> scenes;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      options.contentDir = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    } else {
      scenes.push_back(arg);
    }
  }
  if (scenes.empty()) {
    std::fprintf(stderr, "usage: navmesh_bake [--content DIR] SCENE...\n");
    return 2;
  }
  Log::SetEcho(false);
  int failures = 0;
  for (const std::string& scene : scenes) {
    Runtime runtime(options);
    NavigationSystem* navigation = runtime.GetSystem<NavigationSystem>();
    std::string error = runtime.LoadSceneNow(scene).Error();
    if (error.empty() && navigation) error = navigation->WriteMeshFile().Error();
    if (!navigation) error = "the navigation system is missing from this build";
    if (error.empty()) {
      std::printf("%s: wrote %s\n", scene.c_str(), navigation->MeshFilePath(scene).c_str());
    } else {
      std::fprintf(stderr, "%s: %s\n", scene.c_str(), error.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
