/*
 * Reduces each level record to a few facts and decides from them whether the level can be played.
 * The facts come by two routes: from live Level records, or from the gameplay scene's JSON, where
 * the set-up component is found first and its object references are followed as paths. Both routes
 * end in a Survey judged by the same rule, so a change to how a fact is gathered has to be made on
 * both.
 */
#include "progress/level_content.h"

#include <functional>

#include "platform/engine.h"
#include "platform/scene_builder.h"

namespace LevelContent {
namespace {
constexpr std::string_view kTag = "LevelContent";
constexpr std::string_view kEndTag = "Finish";
constexpr int kGameplayBuildIndex = 2;

bool TreeHasTag(const Transform& root, std::string_view tag) {
  if (root.GetGameObject().CompareTag(tag)) return true;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (TreeHasTag(*root.GetChild(i), tag)) return true;
  return false;
}

// ---- scene data: objects are {"name", "tag", "children"}; references are paths from a root.

bool IsRef(const Json& value) { return value.is_string() && !value.get<std::string>().empty(); }

// Walks the path one name at a time: "City/L1/End" picks City among the roots, L1 among its
// children, then End among those. Among siblings of the same name the last one is taken. The
// result points into `roots`, which must outlive it.
const Json* ObjectAt(const Json& roots, const std::string& path) {
  const Json* level = &roots;
  const Json* found = nullptr;
  // The last name has no slash after it, so `slash` is clamped to the path's length and `at` ends
  // one past it, which stops the loop. An empty path still runs once, looking for an empty name.
  for (size_t at = 0; at <= path.size();) {
    if (!level) return nullptr;  // a path below an object without children
    size_t slash = std::min(path.find('/', at), path.size());
    std::string_view name = std::string_view(path).substr(at, slash - at);
    found = nullptr;
    if (level->is_array())
      for (const Json& o : *level)
        if (o.is_object() && o.value("name", std::string()) == name) found = &o;
    if (!found) return nullptr;
    auto kids = found->find("children");
    level = kids != found->end() ? &*kids : nullptr;
    at = slash + 1;
  }
  return found;
}

// Data-side counterpart of TreeHasTag. It also tests the root itself, so a level whose content
// object carries the tag counts on both routes.
bool DataTreeHasTag(const Json& object, std::string_view tag) {
  if (object.value("tag", std::string()) == tag) return true;
  if (auto it = object.find("children"); it != object.end() && it->is_array())
    for (const Json& child : *it)
      if (child.is_object() && DataTreeHasTag(child, tag)) return true;
  return false;
}

std::vector<Facts> ListFacts(const Json& roots, const Json& list) {
  std::vector<Facts> out;
  if (!list.is_array()) return out;
  for (const Json& record : list) {
    Facts f;
    f.exists = record.is_object();
    // An entry that is not an object still takes its place in the list; skipping it would shift
    // every later level down by one number.
    if (!f.exists) {
      out.push_back(f);
      continue;
    }
    // Counts entries, empty references included, just as EnemyCount does for a live record.
    if (auto it = record.find("Enemy"); it != record.end() && it->is_array()) f.enemies = int(it->size());
    f.hasStart = IsRef(record.value("PlayerPos", Json()));
    Json content = record.value("Level_Object", Json());
    if (IsRef(content))
      if (const Json* object = ObjectAt(roots, content.get<std::string>()))
        f.hasEnd = DataTreeHasTag(*object, kEndTag);
    out.push_back(f);
  }
  return out;
}

// Searches depth first: an object's own components come before its children, and its children
// before its next sibling. The returned pointer is into `objects`.
const Json* FindSetUp(const Json& objects) {
  if (!objects.is_array()) return nullptr;
  for (const Json& o : objects) {
    if (!o.is_object()) continue;
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
      for (const Json& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == "GameplayHandler") return &c;
    if (auto kids = o.find("children"); kids != o.end())
      if (const Json* found = FindSetUp(*kids)) return found;
  }
  return nullptr;
}
}  // namespace

bool HasContent(const Facts& facts, GameMode mode) {
  if (!facts.exists) return false;
  return mode == GameMode::OpenWorld ? facts.hasStart && facts.hasEnd : facts.enemies > 0;
}

Facts Of(const Level* record) {
  Facts f;
  if (!record) return f;
  f.exists = true;
  f.enemies = record->EnemyCount();
  f.hasStart = bool(record->PlayerPos);
  if (const GameObject* content = record->Level_Object.Get())
    f.hasEnd = TreeHasTag(content->GetTransform(), kEndTag);
  return f;
}

bool Survey::HasContent(GameMode mode, int levelNo) const {
  const std::vector<Facts>& list = Series(mode);
  // The range check must come before the index: level 1 reads entry 0, and level 0 would wrap to a
  // huge size_t.
  if (levelNo < 1 || levelNo > int(list.size())) return false;
  return LevelContent::HasContent(list[size_t(levelNo - 1)], mode);
}

int Survey::LastWithContent(GameMode mode) const {
  // Counting down makes gaps harmless: with content at levels 1, 2 and 5 of 10, the answer is 5.
  for (int n = int(Series(mode).size()); n >= 1; --n)
    if (HasContent(mode, n)) return n;
  return 0;
}

Survey Of(const std::vector<Level>& career, const std::vector<Level>& openWorld) {
  Survey s;
  for (const Level& l : career) s.career.push_back(Of(&l));
  for (const Level& l : openWorld) s.openWorld.push_back(Of(&l));
  return s;
}

Survey OfSceneData(const Json& scene) {
  Survey s;
  // The conditional yields a temporary whose life this reference extends to the end of the
  // function, so `setUp` may point into it.
  const Json& roots = scene.is_object() && scene.contains("objects") ? scene["objects"] : Json::array();
  const Json* setUp = FindSetUp(roots);
  if (!setUp) return s;
  s.career = ListFacts(roots, setUp->value("Career_GameLevel", Json::array()));
  s.openWorld = ListFacts(roots, setUp->value("OpenWorld_GameLevel", Json::array()));
  return s;
}

Survey OfGameplayScene() {
  Runtime& runtime = Runtime::Get();
  const std::vector<std::string>& build = runtime.BuildList();
  // Position 2 exists only when the list has at least three entries.
  if (int(build.size()) <= kGameplayBuildIndex) {
    Log::Error(kTag, "the build list has no gameplay scene at position 2; no level is offered");
    return {};
  }
  Json data;
  std::string error;
  std::filesystem::path file =
      runtime.Options().contentDir / "scenes" / (build[kGameplayBuildIndex] + ".json");
  if (!SceneBuilder::ParseFile(file, data, error)) {
    Log::Error(kTag, error + "; no level is offered");
    return {};
  }
  return OfSceneData(data);
}

}  // namespace LevelContent
