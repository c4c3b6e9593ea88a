// Scenes: the objects loaded from one scene file, and the build list that names and numbers them.
// Loading replaces the current scene at the end of the frame; a background load reports progress.
// Objects kept across loads live in a scene of their own ("KeptAcrossLoads").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }  // -1 for scenes outside the build list
  bool IsLoaded() const { return loaded_; }
  // Root objects in order; includes inactive ones.
  std::vector<GameObject*> Roots() const;
  // All objects, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  // An object by "Root/Child/Name"; inactive ones too. nullptr when absent.
  GameObject* FindPath(std::string_view path) const;
  // The scene file's "settings" section (navigation, sky, physics...), empty object if none.
  const Json& Settings() const { return settings_; }
  void SetSettings(Json settings) { settings_ = std::move(settings); }

  // Changes whenever an object joins or leaves the scene, or an object of it gains a component or
  // has one (or itself) marked for destruction.
  uint64_t ContentsVersion() const { return contentsVersion_; }
  // The answer kept for a scan of the scene for `type` (see KeepScan): true with `answer` set while
  // the contents have not changed since it was kept.
  bool KeptScan(const std::type_info& type, void*& answer) const {
    auto it = keptScans_.find(type);
    if (it == keptScans_.end() || it->second.version != contentsVersion_) return false;
    answer = it->second.answer;
    return true;
  }
  // Keeps `answer` (possibly null) as the result of a scan for `type` until the contents change.
  void KeepScan(const std::type_info& type, void* answer) const {
    keptScans_[type] = {contentsVersion_, answer};
  }

 private:
  friend class Runtime;
  friend class SceneBuilder;
  friend class GameObject;
  void ContentsChanged() { ++contentsVersion_; }
  struct Scan {
    uint64_t version;
    void* answer;
  };
  uint64_t contentsVersion_ = 0;
  mutable std::unordered_map<std::type_index, Scan> keptScans_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  Json settings_ = Json::object();
  std::vector<std::unique_ptr<GameObject>> objects_;
};

// The state of a scene load, shared with whoever started it.
struct LoadOperation {
  std::string sceneName;
  float progress = 0;   // 0..1; 1 once the scene is active
  bool isDone = false;  // the scene is active, or the load failed
  bool failed = false;
  std::string error;            // why it failed
  bool allowActivation = true;  // false holds a finished background load at 0.9
};
