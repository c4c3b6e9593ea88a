// The navigation phase, for the engine layer and its tests: the active scene's mesh (baked or
// read from its file) and crowd, and the frame step that moves every agent. Behaviours use
// navigation.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/navigation.h"
#include "platform/runtime.h"

// The scene's mesh and crowd, and the frame step that moves every agent.
class NavigationSystem : public EngineSystem {
 public:
  enum class MeshSource { None, Baked, File };

  explicit NavigationSystem(Runtime& runtime);
  ~NavigationSystem() override;
  void OnSceneLoaded(Scene& scene) override;
  void OnSceneUnloading(Scene& scene) override;
  void Animate(float dt) override;

  // The mesh and crowd of the active scene; null when it has no navigation.
  NavMesh* Mesh() { return mesh_.get(); }
  NavCrowd* Crowd() { return crowd_.get(); }
  MeshSource Source() const { return source_; }
  // A path between two points of the active scene's mesh (Invalid without a mesh).
  NavPathStatus FindPath(Vec3 from, Vec3 to, NavPath& path);

  // The path of the mesh file beside scene `sceneName`.
  std::string MeshFilePath(const std::string& sceneName) const;
  // Bakes the active scene's geometry afresh and writes it beside the scene. Fails with the
  // reason.
  Status WriteMeshFile();

  // The "navigation" record of a scene's settings: bake settings and the crowd size. Unknown keys
  // and values of the wrong type or out of range are reported in `error` (one line each) and left
  // at their defaults.
  struct SceneSettings {
    NavBakeSettings bake;
    int maxAgents = 512;
  };
  static SceneSettings ReadSettings(const Json& sceneSettings, std::string& error);

 private:
  friend class NavAgent;
  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  NavGeometry GatherGeometry(const Scene& scene) const;

  Runtime& runtime_;
  Scene* meshScene_ = nullptr;
  std::string meshSceneName_;
  SceneSettings settings_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  MeshSource source_ = MeshSource::None;
  std::vector<NavAgent*> agents_;  // active and enabled agents, in the order they joined
};
