// The include rules of the source tree, as a reader of its files: the order of the game's folders
// (each includes only folders below it) and the backend rule (only the engine layer names SDL,
// OpenGL, Bullet, Recast/Detour, SQLite or ImGui headers). The written form is in docs/engine.md.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace IncludeRules {

// One include that breaks a rule.
struct Violation {
  std::string file;     // relative to the root, with '/' separators
  int line = 0;         // 1-based
  std::string include;  // as written between the quotes or angle brackets
  std::string rule;     // which rule, in words
  bool operator==(const Violation&) const = default;
};

// Every violation among the C++ sources under `root` (build folders, .git and content/ skipped),
// in file then line order.
std::vector<Violation> Check(const std::filesystem::path& root);

// The rank of a top-level folder in the order, lowest first (platform 0 ... app 6); -1 for a folder
// outside the order (tests, bench, tools). frontend/ and level/ share a rank and may not include
// each other.
int FolderRank(const std::string& folder);

// Whether `include` names a header of one of the engine layer's outside libraries.
bool IsBackendHeader(const std::string& include);

std::string Describe(const Violation& v);

}  // namespace IncludeRules
