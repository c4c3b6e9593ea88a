/*
 * Walks a source tree, reads each C++ file line by line as plain text and reports the includes
 * that break the folder order or the backend rule. Check gathers and sorts the files, CheckFile
 * applies the rules to each one, and ParseInclude picks the include out of a line. An include is
 * first tested as a backend header, and only if it is not one are the folders of includer and
 * target compared by rank. Nothing is preprocessed, so an include inside an inactive #if block
 * counts as well.
 */
#include "tests/layering/include_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace IncludeRules {
namespace {

// Lowest first. character/ is in the order before it exists so that its first file already obeys.
const std::map<std::string, int>& Ranks() {
  static const std::map<std::string, int> ranks = {{"platform", 0},  {"progress", 1}, {"common", 2},
                                                   {"character", 3}, {"combat", 4},   {"frontend", 5},
                                                   {"level", 5},     {"app", 6}};
  return ranks;
}

// Folders outside the order that no game or engine file may include from.
bool IsToolingFolder(const std::string& folder) {
  return folder == "tests" || folder == "bench" || folder == "tools";
}

// Gives "level" for "level/game.h" and an empty string for "game.h"; callers take the empty result
// to mean that no folder was named.
std::string FirstComponent(const std::string& path) {
  size_t slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsSource(const fs::path& p) {
  static const char* kExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".inl"};
  std::string ext = p.extension().string();
  return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

bool IsSkipped(const std::string& topFolder) {
  // The rfind from position 0 is a prefix test, so "build" and "build-debug" are both skipped.
  return topFolder == ".git" || topFolder == "content" || topFolder.rfind("build", 0) == 0;
}

// Outside platform/, a backend header may be named only by the engine's own tests (tests/platform/)
// and by the benchmarks of one engine ring (bench/NAME/ beside platform/NAME/), whose plain-library
// cases measure the library they link themselves.
bool MayNameBackends(const fs::path& root, const std::string& relative) {
  if (relative.rfind("platform/", 0) == 0 || relative.rfind("tests/platform/", 0) == 0) return true;
  if (relative.rfind("bench/", 0) != 0) return false;
  // Dropping the 6 characters of "bench/" leaves "bullet/bench_physics.cpp", so the ring is
  // "bullet"; a file directly in bench/ leaves no folder and is refused.
  std::string ring = FirstComponent(relative.substr(6));
  return !ring.empty() && fs::is_directory(root / "platform" / ring);
}

// Reads `#include <x>` or `#include "x"` (spaces allowed around '#'); false for any other line.
bool ParseInclude(const std::string& line, char& opener, std::string& include) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return false;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
  at = line.find_first_not_of(" \t", at + 7);
  // Requiring a quote or bracket here also turns away #include_next and an include given by a
  // macro.
  if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) return false;
  opener = line[at];
  size_t close = line.find(opener == '<' ? '>' : '"', at + 1);
  if (close == std::string::npos || close == at + 1) return false;
  // For `#include "a/b.h"` the opener is at 9 and the closing quote at 15, so 5 characters are
  // taken from position 10.
  include = line.substr(at + 1, close - at - 1);
  return true;
}

void CheckFile(const fs::path& root, const std::string& relative, std::vector<Violation>& out) {
  // A file directly under the root has an empty folder and so rank -1: the backend rule still
  // applies to it, the folder order does not.
  std::string folder = FirstComponent(relative);
  int rank = FolderRank(folder);
  bool backendsAllowed = MayNameBackends(root, relative);

  std::ifstream in(root / relative);
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    char opener = 0;
    std::string include;
    if (!ParseInclude(text, opener, include)) continue;
    // Comes before the rank test so that it covers both include forms and files in unranked
    // folders too. Either outcome ends the line, so one include gives at most one violation.
    if (IsBackendHeader(include)) {
      if (!backendsAllowed)
        out.push_back({relative, lineNo, include, "a library header outside the engine layer"});
      continue;
    }
    if (opener != '"' || rank < 0) continue;  // tests, bench and tools may include any folder
    std::string target = FirstComponent(include);
    if (target.empty() || target == folder) continue;
    // Tooling folders have rank -1 as well, so this must come before the test that lets unranked
    // targets pass.
    if (IsToolingFolder(target)) {
      out.push_back({relative, lineNo, include, folder + "/ includes " + target + "/"});
      continue;
    }
    int targetRank = FolderRank(target);
    if (targetRank < 0) continue;  // a path beside the file or a library's quoted header
    // Equality counts as a violation: level/ and frontend/ are both 5, so neither may include the
    // other. Includes within one folder have already been passed above.
    if (targetRank >= rank)
      out.push_back({relative, lineNo, include,
                     folder + "/ includes " + target + "/, which is not below it in the folder order"});
  }
}

}  // namespace

int FolderRank(const std::string& folder) {
  auto it = Ranks().find(folder);
  return it == Ranks().end() ? -1 : it->second;
}

bool IsBackendHeader(const std::string& include) {
  auto starts = [&](std::string_view prefix) { return include.rfind(prefix, 0) == 0; };
  auto endsWithH = include.size() > 2 && include.compare(include.size() - 2, 2, ".h") == 0;
  std::string folder = FirstComponent(include);
  if (!folder.empty()) {
    // Once a folder is named, it alone decides, except for "backends", too general a name by
    // itself: "backends/imgui_impl_sdl.h" matches, "backends/other.h" does not.
    for (std::string_view library : {"SDL2", "GL", "KHR", "EGL", "epoxy", "bullet", "LinearMath",
                                     "recastnavigation", "DetourCrowd", "imgui", "backends"})
      if (folder == library) return folder != "backends" || starts("backends/imgui");
    return starts("GLES") || starts("Bullet");  // GLES2/, GLES3/; BulletCollision/, BulletDynamics/
  }
  if (!endsWithH) return false;
  if (include == "SDL.h" || starts("SDL_")) return true;  // SDL2, SDL2_mixer
  // The cast is needed because isupper is undefined for negative char values.
  if (starts("bt") && include.size() > 2 && std::isupper(static_cast<unsigned char>(include[2])))  // Bullet
    return true;
  if (starts("Recast") || starts("Detour")) return true;
  if (include == "sqlite3.h" || include == "sqlite3ext.h") return true;
  return starts("imgui");
}

std::vector<Violation> Check(const fs::path& root) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string relative = fs::relative(it->path(), root).generic_string();
    // The skip applies at the top level only, so a folder named content deeper in the tree is
    // still read. Recursion has to be turned off before the iterator advances, or the walk would
    // enter the folder.
    if (it->is_directory() && it.depth() == 0 && IsSkipped(relative)) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && IsSource(it->path())) files.push_back(relative);
  }
  // Directory iteration has no specified order; sorting makes the report the same on every
  // machine.
  std::sort(files.begin(), files.end());
  std::vector<Violation> out;
  for (const std::string& file : files) CheckFile(root, file, out);
  return out;
}

std::string Describe(const Violation& v) {
  return v.file + ":" + std::to_string(v.line) + ": #include " + v.include + ": " + v.rule;
}

}  // namespace IncludeRules
