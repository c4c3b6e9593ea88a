// The navigation system (mesh per scene, the crowd's frame step) and the scene components.
#include "platform/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/base/concat.h"
#include "platform/base/log.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace {

// Active in the hierarchy as the scene file has it, before the objects go live.
bool ActiveAsLoaded(const GameObject& object) {
  // Reads each object's own flag up to the root, since one inactive ancestor is enough to leave
  // the object out.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (!t->GetGameObject().ActiveSelf()) return false;
  }
  return true;
}

// Static: no enabled Rigidbody on the object or above it (which would move it).
bool IsStatic(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    // Only the Rigidbody's enabled flag counts: a kinematic one also makes the object non-static,
    // while a disabled one does not.
    if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>(); body && body->Enabled()) return false;
  }
  return true;
}

void AddMeshData(NavGeometry& geometry, const MeshData& mesh, const Mat4& toWorld) {
  std::vector<int> triangles(mesh.indices.begin(), mesh.indices.end());
  geometry.AddMesh(mesh.positions, triangles, toWorld);
}

// A solid collider's shape as triangles, sized as the physics world sizes it.
void AddCollider(NavGeometry& geometry, const Collider& collider) {
  const Transform& t = collider.GetTransform();
  Vec3 scale = t.LossyScale();
  // Mirrored objects have negative scales; sphere and capsule sizes need the magnitudes.
  Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  Mat4 toWorld = t.LocalToWorld();
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    // Size and center are applied inside the object's own matrix, so a box follows its full scale
    // and rotation.
    toWorld = toWorld * Mat4::Trs(box->center, Quat::Identity(), box->size);
    AddMeshData(geometry, *LoadMesh("cube"), toWorld);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with scale
    // (1,3,2) gives 3 across. It is therefore placed by world point and rotation, because
    // LocalToWorld would stretch it.
    float across = 2 * sphere->radius * std::max({s.x, s.y, s.z});
    Mat4 place = Mat4::Trs(t.TransformPoint(sphere->center), t.Rotation(), {across, across, across});
    AddMeshData(geometry, *LoadMesh("sphere"), place);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    // Width follows the larger of x and z, and height follows y alone. With radius 0.5, height 2
    // and scale (2,3,1) the mesh is scaled by 2 across and 3 upwards.
    float across = 2 * capsule->radius * std::max(s.x, s.z);
    Mat4 place = Mat4::Trs(t.TransformPoint(capsule->center), t.Rotation(),
                           {across, capsule->height * s.y / 2, across});
    AddMeshData(geometry, *LoadMesh("capsule"), place);
  } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
    // A mesh that cannot be loaded adds no triangles, and gathering goes on.
    if (const MeshData* mesh = LoadMesh(meshCollider->mesh)) {
      AddMeshData(geometry, *mesh, toWorld * Mat4::Trs(meshCollider->center, Quat::Identity(), Vec3::One()));
    }
  }
}

// Built on first use and shared afterwards. Half extents of 0.5 make each edge 1 long, so a part's
// size works directly as its scale.
const NavGeometry& UnitBox() {
  static const NavGeometry box = [] {
    NavGeometry g;
    g.AddBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    return g;
  }();
  return box;
}

const char* SourceName(NavigationSystem::MeshSource source) {
  switch (source) {
    case NavigationSystem::MeshSource::Baked:
      return "baked";
    case NavigationSystem::MeshSource::File:
      return "read from its mesh file";
    default:
      return "none";
  }
}

}  // namespace

// ---- NavigationSystem ----

NavigationSystem::NavigationSystem(Runtime& runtime) : runtime_(runtime) {}

NavigationSystem::~NavigationSystem() {
  // Agents may outlive the system, and the crowd they point to is destroyed with it.
  for (NavAgent* agent : agents_) agent->crowd_ = nullptr;
}

// Never fails as a whole: each key is judged alone, and a bad one adds a line to `error` while the
// good ones still take effect.
NavigationSystem::SceneSettings NavigationSystem::ReadSettings(const Json& sceneSettings,
                                                               std::string& error) {
  SceneSettings out;
  if (!sceneSettings.is_object() || !sceneSettings.contains("navigation")) return out;
  const Json& nav = sceneSettings["navigation"];
  if (!nav.is_object()) {
    error = "navigation settings must be a record";
    return out;
  }
  struct FloatKey {
    const char* name;
    float NavBakeSettings::*field;
  };
  static constexpr FloatKey kFloats[] = {
      {"agentRadius", &NavBakeSettings::agentRadius}, {"agentHeight", &NavBakeSettings::agentHeight},
      {"agentClimb", &NavBakeSettings::agentClimb},   {"agentSlope", &NavBakeSettings::agentSlope},
      {"cellSize", &NavBakeSettings::cellSize},       {"cellHeight", &NavBakeSettings::cellHeight},
  };
  auto report = [&error](const std::string& line) { error += (error.empty() ? "" : "\n") + line; };
  for (const auto& [key, value] : nav.items()) {
    // The key is tried on a copy, so a rejected value leaves the settings accepted so far
    // untouched.
    NavBakeSettings trial = out.bake;
    const FloatKey* floatKey = nullptr;
    for (const FloatKey& k : kFloats) {
      if (key == k.name) floatKey = &k;
    }
    if (floatKey) {
      if (!value.is_number()) {
        report("navigation." + key + " must be a number");
        continue;
      }
      trial.*(floatKey->field) = value.get<float>();
    } else if (key == "tileSize" || key == "maxAgents") {
      if (!value.is_number_integer()) {
        report("navigation." + key + " must be a whole number");
        continue;
      }
      // The crowd size is not a bake setting, so it has its own range check and skips
      // CheckSettings: 4096 is taken, 4097 is reported.
      if (key == "maxAgents") {
        int count = value.get<int>();
        if (count < 1 || count > 4096)
          report("navigation.maxAgents must be 1..4096");
        else
          out.maxAgents = count;
        continue;
      }
      trial.tileSize = value.get<int>();
    } else {
      report(Concat({"navigation.", key, " is not a navigation setting"}));
      continue;
    }
    // The check sees the whole record, with this value next to the keys already accepted and
    // defaults for the rest. A value can thus be refused because of how it combines with another.
    if (Status checked = NavMesh::CheckSettings(trial); !checked) {
      report(Concat({"navigation.", key, ": ", checked.Error()}));
      continue;
    }
    out.bake = trial;
  }
  return out;
}

// Collects triangles from two sources: NavigationGeometry parts, which count even on objects that
// move, and solid colliders, which count only on static objects. The order of objects and
// components sets the order of the triangles, which are also what the mesh file's hash is computed
// from.
NavGeometry NavigationSystem::GatherGeometry(const Scene& scene) const {
  NavGeometry geometry;
  for (const auto& object : scene.Objects()) {
    if (object->IsDestroyPending() || !ActiveAsLoaded(*object)) continue;
    for (NavigationGeometry* part : object->GetComponents<NavigationGeometry>()) {
      if (!part->Enabled()) continue;
      Mat4 toWorld = object->GetTransform().LocalToWorld();
      // Without a mesh the part is a box of its `size`; with one, `size` is not used and the mesh
      // keeps its own dimensions.
      if (part->mesh.Empty()) {
        toWorld = toWorld * Mat4::Trs(part->center, Quat::Identity(), part->size);
        geometry.AddMesh(UnitBox().vertices, UnitBox().triangles, toWorld);
      } else if (const MeshData* mesh = LoadMesh(part->mesh)) {
        AddMeshData(geometry, *mesh, toWorld * Mat4::Trs(part->center, Quat::Identity(), Vec3::One()));
      }
    }
    if (!IsStatic(*object)) continue;
    for (Collider* collider : object->GetComponents<Collider>()) {
      // Triggers block nobody, and a character is a mover rather than scenery, so neither shapes
      // the mesh.
      if (collider->Enabled() && !collider->isTrigger && !dynamic_cast<CharacterController*>(collider)) {
        AddCollider(geometry, *collider);
      }
    }
  }
  return geometry;
}

std::string NavigationSystem::MeshFilePath(const std::string& sceneName) const {
  return (runtime_.Options().contentDir / "scenes" / (sceneName + ".navmesh")).string();
}

// Prefers the mesh file if it still fits the scene, otherwise bakes, then builds the crowd and
// joins the waiting agents. Problems are logged and never stop the scene from loading.
void NavigationSystem::OnSceneLoaded(Scene& scene) {
  std::string error;
  settings_ = ReadSettings(scene.Settings(), error);
  if (!error.empty()) Log::Error("Navigation", "scene " + scene.Name() + ": " + error);
  NavGeometry geometry = GatherGeometry(scene);
  std::string file = MeshFilePath(scene.Name());

  std::unique_ptr<NavMesh> mesh;
  MeshSource source = MeshSource::None;
  if (std::filesystem::exists(file)) {
    NavMeshResult loaded = NavMesh::LoadFile(file);
    // The hash covers both geometry and bake settings, so moving a wall or changing cellSize makes
    // the file stale. A scene with no source triangles has nothing to compare, and its file is
    // taken as it is.
    bool matches = loaded && (geometry.triangles.empty() ||
                              loaded.mesh->SourceHash() ==
                                  NavMesh::HashSource(geometry.vertices, geometry.triangles, settings_.bake));
    if (matches) {
      mesh = std::move(loaded.mesh);
      source = MeshSource::File;
    } else if (loaded) {
      Log::Warning("Navigation", "scene " + scene.Name() + ": " + file +
                                     " was baked from other geometry or settings; baking afresh");
    } else {
      Log::Error("Navigation", "scene " + scene.Name() + ": " + loaded.error + "; baking afresh");
    }
  }
  if (!mesh && !geometry.triangles.empty()) {
    NavMeshResult baked = NavMesh::Bake(geometry.vertices, geometry.triangles, settings_.bake);
    if (baked) {
      mesh = std::move(baked.mesh);
      source = MeshSource::Baked;
    } else {
      Log::Error("Navigation", "scene " + scene.Name() + ": " + baked.error);
    }
  }
  // Without a mesh no crowd is made; registered agents stay in agents_ without one.
  if (!mesh) return;

  meshScene_ = &scene;
  meshSceneName_ = scene.Name();
  source_ = source;
  mesh_ = std::move(mesh);
  // At least 1, or the agent diameter if that is larger: radius 0.3 gives 1, radius 0.8 gives 1.6.
  float widest = std::max(1.0f, 2 * mesh_->Settings().agentRadius);
  // The crowd is built on *mesh_, so the mesh must already be in its final place.
  crowd_ = std::make_unique<NavCrowd>(*mesh_, settings_.maxAgents, widest);
  Log::Info("Navigation", "scene " + scene.Name() + ": navigation mesh " + SourceName(source_) + ", " +
                              std::to_string(mesh_->PolygonCount()) + " polygons");
  // Agents kept across the load walk on the new scene's mesh from where they stand.
  for (NavAgent* agent : agents_) agent->Join(*crowd_);
}

void NavigationSystem::OnSceneUnloading(Scene& scene) {
  // Another scene's unloading must not take down this mesh and crowd.
  if (&scene != meshScene_) return;
  for (NavAgent* agent : agents_) {
    // No Remove per agent is needed, because the whole crowd goes next. The agents stay in agents_
    // so that the next scene with a mesh can join them.
    agent->crowd_ = nullptr;
    agent->handle_ = {};
  }
  // The crowd goes before the mesh it was built on.
  crowd_.reset();
  mesh_.reset();
  meshScene_ = nullptr;
  source_ = MeshSource::None;
}

// Runs in three passes, so that the crowd steps once with all outside moves and settings already
// in it, and transforms are written only when every agent has moved.
void NavigationSystem::Animate(float dt) {
  if (!crowd_ || agents_.empty()) return;
  for (NavAgent* agent : agents_) {
    // Agents that found the crowd full have no crowd_ and are skipped.
    if (agent->crowd_) agent->BeforeStep(*crowd_);
  }
  crowd_->Update(dt);
  for (NavAgent* agent : agents_) {
    if (agent->crowd_) agent->AfterStep(*crowd_);
  }
}

NavPathStatus NavigationSystem::FindPath(Vec3 from, Vec3 to, NavPath& path) {
  if (!mesh_) {
    path = {};
    return NavPathStatus::Invalid;
  }
  return mesh_->FindPath(from, to, path);
}

// Bakes from the scene as it stands now, with the settings read at the last scene load. The mesh
// in use is not replaced, so the new file matters from the next load.
Status NavigationSystem::WriteMeshFile() {
  Scene* scene = runtime_.ActiveScene();
  if (!scene) return Status::Fail("no scene is loaded");
  NavGeometry geometry = GatherGeometry(*scene);
  if (geometry.triangles.empty())
    return Status::Fail("scene " + scene->Name() + " has no navigation geometry");
  NavMeshResult baked = NavMesh::Bake(geometry.vertices, geometry.triangles, settings_.bake);
  if (!baked) return Status::Fail("scene " + scene->Name() + ": " + baked.error);
  return baked.mesh->SaveFile(MeshFilePath(scene->Name()));
}

void NavigationSystem::Register(NavAgent& agent) {
  // Listed even without a crowd, since OnSceneLoaded joins whatever is in this list once a mesh
  // exists.
  agents_.push_back(&agent);
  if (crowd_) {
    agent.Join(*crowd_);
  } else if (!agent.warnedNoMesh_) {
    agent.warnedNoMesh_ = true;
    Log::Warning("Navigation",
                 agent.DebugName() + ": the scene has no navigation mesh; the agent stands still");
  }
}

void NavigationSystem::Unregister(NavAgent& agent) {
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
  // The crowd entry has to be freed while the handle is still known. An agent that never got a
  // place has no crowd_ and nothing to free.
  if (agent.crowd_) agent.crowd_->Remove(agent.handle_);
  agent.crowd_ = nullptr;
  agent.handle_ = {};
}

REGISTER_SYSTEM(NavigationSystem);

// ---- NavigationGeometry ----

void NavigationGeometry::Describe(ClassInfo<NavigationGeometry>& c) {
  c.Inherit<Behaviour>()
      .Field("center", &NavigationGeometry::center)
      .Field("size", &NavigationGeometry::size)
      .Field("mesh", &NavigationGeometry::mesh);
}
REGISTER_CLASS(NavigationGeometry);
