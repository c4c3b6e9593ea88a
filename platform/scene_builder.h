// Builds objects from data: scene files, templates, resources and clones of live objects.
// Everything is checked against the classes' descriptions; the first fault gives one error naming
// the file, the object path and the field, and nothing built survives it. No hooks run here.
//
// An object in data:
//   {"name": "Timer", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "GameTimer", "enabled": true, "finalcountdown": 180,
//                    "TimerUI": "HUD/Timer:Text"}],
//    "children": [ ... ]}
// or {"template": "Enemy", "name": ..., "position": ...} for a template placed with overrides;
// its "children" are added under the template's root, and references in them are the file's own.
// A reference is a path from the scene root ("HUD/Timer"), or from a template's root ("." is the
// root itself, "Arm/Hand" below it), with ":Type" to name a component.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/reflection.h"
#include "platform/scene.h"

class Runtime;

class SceneBuilder : public ReadContext {
 public:
  SceneBuilder(Runtime& runtime, std::string fileLabel);
  ~SceneBuilder() override;

  // A whole scene file: {"objects": [...], "settings": {...}}.
  bool BuildScene(const Json& data, Scene& scene);
  // One object tree (a template or a clone) under `parent` (or as a root of `scene`).
  GameObject* BuildTree(const Json& objectData, Scene& scene, Transform* parent);
  const std::string& Error() const { return error_; }
  // The objects built, in creation order.
  const std::vector<GameObject*>& Built() const { return built_; }

  // ReadContext
  bool ResolveRef(const Json& value, Assign assign, std::string& error) override;
  bool AssetExists(std::string_view folder, std::string_view name, std::string_view extension) override;

  // Reads and parses a data file (comments allowed); the error names the file and the place.
  static bool ParseFile(const std::filesystem::path& file, Json& out, std::string& error);
  // The same for text already read; `label` names it in the error.
  static bool ParseText(std::string_view text, const std::string& label, Json& out, std::string& error);
  // Writes a live object tree as data; references inside the tree become relative paths.
  static Json Serialize(const GameObject& root);

 private:
  struct Pending {
    Json value;
    Assign assign;
    std::string where;  // object path and field, for the message
    GameObject* scopeRoot;
  };
  GameObject* BuildObject(const Json& data, Scene& scene, Transform* parent, int depth);
  bool ReadComponent(const Json& data, GameObject& object);
  bool ResolveAll();
  bool Fail(const std::string& message);
  void DiscardBuilt(Scene& scene);
  EngineObject* Lookup(const std::string& text, GameObject* scopeRoot, std::string& error);

  Runtime& runtime_;
  std::string file_;
  std::string error_;
  std::string where_;  // object path while reading, for messages
  Scene* scene_ = nullptr;
  GameObject* scopeRoot_ = nullptr;  // template mode: the tree's root
  std::vector<GameObject*> built_;
  std::vector<Pending> pending_;
};
