// The folder order and the backend rule hold on the source tree, and the checker catches each kind
// of wrong include in a small tree written for the purpose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layering/include_rules.h"

namespace fs = std::filesystem;
using IncludeRules::Violation;

namespace {

// An include line; built here so that this file's own lines are not read as includes.
std::string Include(const std::string& target) { return std::string("#") + "include " + target + "\n"; }

// Gives a test a scratch source tree in the system's temporary folder. The process id in the name
// keeps test programs that run side by side apart, but two trees alive at once in one process
// would share the same folder, so a test holds one at a time.
class FixtureTree {
 public:
  FixtureTree() : root_(fs::temp_directory_path() / ("include_rules_" + std::to_string(::getpid()))) {
    // A run that was killed leaves its folder behind, and a later process can get the same id;
    // stale files there would add violations of their own.
    fs::remove_all(root_);
  }
  ~FixtureTree() { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) {
    // An ofstream does not create missing folders, so they are made first. The stream in the next
    // statement is a temporary, closed at the end of that statement, so the text is on disk before
    // Check reads it.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

}  // namespace

// SOURCE_DIR has to be defined by the build as the root of the tree. All violations are joined
// into one report, so a failing run lists every wrong include at once.
TEST(IncludeOrder, TheSourceTreeKeepsTheFolderOrderAndTheBackendRule) {
  std::vector<Violation> found = IncludeRules::Check(SOURCE_DIR);
  std::string report;
  for (const Violation& v : found) report += IncludeRules::Describe(v) + "\n";
  EXPECT_TRUE(found.empty()) << report;
}

TEST(IncludeOrder, WrongIncludesInAFixtureTreeAreEachReported) {
  FixtureTree tree;
  // Allowed: downward includes, a file beside its includer, the engine's own library headers, the
  // engine's tests and a ring's benchmark naming its library, tests including any folder.
  tree.Write("app/main.cpp",
             Include("\"level/game.h\"") + Include("\"frontend/menu.h\"") + Include("<vector>"));
  // "game.h" has no folder part and passes as a file beside its includer; combat (4) and common
  // (2) both rank below level (5).
  tree.Write("level/game.cpp",
             Include("\"game.h\"") + Include("\"combat/hit.h\"") + Include("\"common/text.h\""));
  tree.Write("combat/hit.cpp", Include("\"progress/save.h\"") + Include("\"platform/engine.h\""));
  tree.Write("platform/physics.cpp", Include("<btBulletDynamicsCommon.h>") + Include("\"platform/log.h\""));
  // This file also creates platform/bullet/, the folder that lets bench/bullet/ below name a
  // Bullet header.
  tree.Write("platform/bullet/world.cpp", Include("<LinearMath/btVector3.h>"));
  tree.Write("tests/platform/window_test.cpp", Include("<SDL.h>"));
  tree.Write("tests/level/game_test.cpp", Include("\"app/console.h\"") + Include("\"level/game.h\""));
  tree.Write("bench/bullet/bench_physics.cpp", Include("<btBulletDynamicsCommon.h>"));
  tree.Write("build/release/generated.cpp", Include("<SDL.h>"));  // build output is not read

  // Wrong: each kind once.
  tree.Write("level/menu_link.cpp", "// a comment\n" + Include("\"frontend/menu.h\""));
  tree.Write("frontend/menu.h", "#pragma once\n" + Include("\"level/game.h\""));
  tree.Write("combat/hit.h", Include("\"level/game.h\""));
  tree.Write("common/text.h", Include("\"combat/hit.h\"") + Include("<SDL2/SDL.h>"));
  tree.Write("progress/save.cpp", Include("<sqlite3.h>") + Include("\"tests/support/fixture.h\""));
  tree.Write("platform/kits/hero.cpp", Include("\"combat/hit.h\""));
  tree.Write("tests/level/draw_test.cpp", Include("<epoxy/gl.h>"));
  // The file lies directly in bench/, so it belongs to no ring and gets no leave to name a
  // library.
  tree.Write("bench/bench_menu.cpp", Include("\"imgui.h\""));
  tree.Write("app/nav.cpp", Include("<recastnavigation/DetourNavMesh.h>"));

  const std::string notBelow = ", which is not below it in the folder order";
  const std::string library = "a library header outside the engine layer";
  // Listed by path and then by line, the order Check returns, because the loop below compares the
  // two lists index by index.
  std::vector<Violation> expected = {
      {"app/nav.cpp", 1, "recastnavigation/DetourNavMesh.h", library},
      {"bench/bench_menu.cpp", 1, "imgui.h", library},
      {"combat/hit.h", 1, "level/game.h", "combat/ includes level/" + notBelow},
      {"common/text.h", 1, "combat/hit.h", "common/ includes combat/" + notBelow},
      {"common/text.h", 2, "SDL2/SDL.h", library},
      {"frontend/menu.h", 2, "level/game.h", "frontend/ includes level/" + notBelow},
      {"level/menu_link.cpp", 2, "frontend/menu.h", "level/ includes frontend/" + notBelow},
      {"platform/kits/hero.cpp", 1, "combat/hit.h", "platform/ includes combat/" + notBelow},
      {"progress/save.cpp", 1, "sqlite3.h", library},
      {"progress/save.cpp", 2, "tests/support/fixture.h", "progress/ includes tests/"},
      {"tests/level/draw_test.cpp", 1, "epoxy/gl.h", library},
  };
  std::vector<Violation> found = IncludeRules::Check(tree.Root());
  // Must be an ASSERT: with fewer violations found than expected, the loop would read past the end
  // of `found`.
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(found[i], expected[i]) << IncludeRules::Describe(found[i]);
}

// The second list holds near misses: "bt.h" begins like a Bullet header but has no capital after
// "bt", and "platform/gl/gl_scene_pass.h" is judged by its first folder, platform, not by the "gl"
// further in.
TEST(IncludeOrder, LibraryHeadersAreToldFromTheEnginesOwn) {
  for (const char* backend :
       {"SDL.h", "SDL_mixer.h", "SDL2/SDL_opengl.h", "GL/gl.h", "GLES3/gl3.h", "epoxy/gl.h",
        "btBulletDynamicsCommon.h", "BulletCollision/btShape.h", "LinearMath/btVector3.h", "Recast.h",
        "DetourCrowd.h", "recastnavigation/Recast.h", "sqlite3.h", "imgui.h", "imgui_internal.h",
        "backends/imgui_impl_sdl.h"})
    EXPECT_TRUE(IncludeRules::IsBackendHeader(backend)) << backend;
  for (const char* own : {"platform/physics.h", "platform/gl/gl_scene_pass.h", "platform/sdl/window_app.h",
                          "vector", "gtest/gtest.h", "benchmark/benchmark.h", "nlohmann/json.hpp",
                          "stb_image.h", "level/game_system.h", "bt.h"})
    EXPECT_FALSE(IncludeRules::IsBackendHeader(own)) << own;
}
