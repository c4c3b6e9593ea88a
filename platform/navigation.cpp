// The navigation system (mesh per scene, the crowd's frame step) and the scene components.
#include "platform/navigation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace {

// Active in the hierarchy as the scene file has it, before the objects go live.
bool ActiveAsLoaded(const GameObject& object) {
  // Walks from the object up to its root; one inactive ancestor is enough to rule it out.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (!t->GetGameObject().ActiveSelf()) return false;
  }
  return true;
}

// Zero faces +z and 90 faces +x. A vertical vector has no yaw and would come out as 0, which is
// why BeforeStep tests for it first.
float YawDegrees(Vec3 forward) { return std::atan2(forward.x, forward.z) * kRadToDeg; }

// Half extents of 0.5 make the edges 1 long, so scaling by a part's `size` gives exactly its full
// extents.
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
    case NavigationSystem::MeshSource::Baked: return "baked";
    case NavigationSystem::MeshSource::File: return "read from its mesh file";
    default: return "none";
  }
}

}  // namespace

// ---- NavigationSystem ----

NavigationSystem::NavigationSystem(Runtime& runtime) : runtime_(runtime) {}

// Agents can outlive the system and hold a bare pointer to its crowd; with null they take their
// no-crowd branches instead.
NavigationSystem::~NavigationSystem() {
  for (NavAgent* agent : agents_) agent->crowd_ = nullptr;
}

// Takes the record key by key, so one bad entry is reported and leaves its setting as it was while
// the others still apply. Problems are gathered in `error`, one per line, and usable settings come
// back either way.
NavigationSystem::SceneSettings NavigationSystem::ReadSettings(const Json& sceneSettings, std::string& error) {
  SceneSettings out;
  if (!sceneSettings.is_object() || !sceneSettings.contains("navigation")) return out;
  const Json& nav = sceneSettings["navigation"];
  if (!nav.is_object()) {
    error = "navigation settings must be a record";
    return out;
  }
  struct FloatKey {
    const char* name;
    // Pointing at the member lets one branch read all the float settings; another one needs just a
    // row in the table below.
    float NavBakeSettings::*field;
  };
  static constexpr FloatKey kFloats[] = {
      {"agentRadius", &NavBakeSettings::agentRadius}, {"agentHeight", &NavBakeSettings::agentHeight},
      {"agentClimb", &NavBakeSettings::agentClimb},   {"agentSlope", &NavBakeSettings::agentSlope},
      {"cellSize", &NavBakeSettings::cellSize},       {"cellHeight", &NavBakeSettings::cellHeight},
  };
  auto report = [&error](const std::string& line) { error += (error.empty() ? "" : "\n") + line; };
  for (const auto& [key, value] : nav.items()) {
    // The change is tried on a copy, and only a copy that passes CheckSettings replaces out.bake.
    // The check sees the keys accepted so far and the defaults for the rest.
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
      if (key == "maxAgents") {
        int count = value.get<int>();
        if (count < 1 || count > 4096) report("navigation.maxAgents must be 1..4096");
        else out.maxAgents = count;
        // maxAgents sizes the crowd and is no part of the bake settings, so it skips the check
        // below. Values such as 0 or 4097 are reported and the earlier count stays.
        continue;
      }
      trial.tileSize = value.get<int>();
    } else {
      report("navigation." + key + " is not a navigation setting");
      continue;
    }
    if (std::string why = NavMesh::CheckSettings(trial); !why.empty()) {
      report("navigation." + key + ": " + why);
      continue;
    }
    out.bake = trial;
  }
  return out;
}

NavGeometry NavigationSystem::GatherGeometry(const Scene& scene) const {
  NavGeometry geometry;
  for (const auto& object : scene.Objects()) {
    if (object->IsDestroyPending() || !ActiveAsLoaded(*object)) continue;
    for (NavigationGeometry* box : object->GetComponents<NavigationGeometry>()) {
      if (!box->Enabled()) continue;
      // Applied right to left: the unit box is scaled, moved to `center`, then placed by the
      // object. With center (0, 1, 0) and size (4, 2, 4) the corner (0.5, 0.5, 0.5) lands at (2,
      // 2, 2) in local space.
      Mat4 toWorld = object->GetTransform().LocalToWorld() * Mat4::Trs(box->center, Quat::Identity(), box->size);
      geometry.AddMesh(UnitBox().vertices, UnitBox().triangles, toWorld);
    }
  }
  return geometry;
}

std::string NavigationSystem::MeshFilePath(const std::string& sceneName) const {
  return (runtime_.Options().contentDir / "scenes" / (sceneName + ".navmesh")).string();
}

// Chooses between the mesh file and a fresh bake, then builds a crowd on the result and lets the
// known agents join. A scene that yields no mesh returns early and leaves the current mesh and
// crowd alone, though settings_ has already been replaced.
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
    // A scene without geometry has nothing to compare, so its file is taken as it is. Otherwise
    // the hash over geometry and bake settings must agree, which catches a file gone stale after
    // the scene was edited.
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
  if (!mesh) return;

  meshScene_ = &scene;
  meshSceneName_ = scene.Name();
  source_ = source;
  mesh_ = std::move(mesh);
  // Read from the mesh, not from settings_, because a file accepted without the hash test may have
  // been baked with another radius. An agentRadius of 0.4 gives 1, one of 0.75 gives 1.5.
  float widest = std::max(1.0f, 2 * mesh_->Settings().agentRadius);
  crowd_ = std::make_unique<NavCrowd>(*mesh_, settings_.maxAgents, widest);
  Log::Info("Navigation", "scene " + scene.Name() + ": navigation mesh " + SourceName(source_) + ", " +
                              std::to_string(mesh_->PolygonCount()) + " polygons");
  // Agents kept across the load walk on the new scene's mesh from where they stand.
  for (NavAgent* agent : agents_) agent->Join(*crowd_);
}

// Other scenes may unload without disturbing the mesh. Agents are detached before the crowd goes,
// and the crowd goes before the mesh it was built on. They stay in agents_ with their destination
// and stopped state, ready for the next scene's crowd.
void NavigationSystem::OnSceneUnloading(Scene& scene) {
  if (&scene != meshScene_) return;
  for (NavAgent* agent : agents_) {
    agent->crowd_ = nullptr;
    agent->handle_ = {};
  }
  crowd_.reset();
  mesh_.reset();
  meshScene_ = nullptr;
  source_ = MeshSource::None;
}

// Runs in three passes: the agents first hand over what the game changed, then the crowd steps
// once for everybody, then the transforms follow. Agents a full crowd turned away have a null
// crowd_ and are passed over.
void NavigationSystem::Animate(float dt) {
  if (!crowd_) return;
  for (NavAgent* agent : agents_) {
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

// Bakes separately from the mesh in use, which stays untouched. Geometry is taken as it stands
// now, with the settings_ of the last scene load, so a file written after a geometry object has
// moved will fail the hash test when the scene is next loaded.
std::string NavigationSystem::WriteMeshFile() {
  Scene* scene = runtime_.ActiveScene();
  if (!scene) return "no scene is loaded";
  NavGeometry geometry = GatherGeometry(*scene);
  if (geometry.triangles.empty()) return "scene " + scene->Name() + " has no navigation geometry";
  NavMeshResult baked = NavMesh::Bake(geometry.vertices, geometry.triangles, settings_.bake);
  if (!baked) return "scene " + scene->Name() + ": " + baked.error;
  return baked.mesh->SaveFile(MeshFilePath(scene->Name()));
}

// The agent is listed even without a mesh, so that OnSceneLoaded can let it join later. The
// warning comes once per agent, however often it is enabled again.
void NavigationSystem::Register(NavAgent& agent) {
  agents_.push_back(&agent);
  if (crowd_) {
    agent.Join(*crowd_);
  } else if (!agent.warnedNoMesh_) {
    agent.warnedNoMesh_ = true;
    Log::Warning("Navigation", agent.DebugName() + ": the scene has no navigation mesh; the agent stands still");
  }
}

// The crowd needs the handle to find the agent, so it is cleared only after Remove.
void NavigationSystem::Unregister(NavAgent& agent) {
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
  if (agent.crowd_) agent.crowd_->Remove(agent.handle_);
  agent.crowd_ = nullptr;
  agent.handle_ = {};
}

REGISTER_SYSTEM(NavigationSystem, 300);

// ---- NavigationGeometry ----

void NavigationGeometry::Describe(ClassInfo<NavigationGeometry>& c) {
  c.Inherit<Behaviour>().Field("center", &NavigationGeometry::center).Field("size", &NavigationGeometry::size);
}
REGISTER_CLASS(NavigationGeometry);

// ---- NavAgent ----

NavAgentSettings NavAgent::CurrentSettings() const {
  // Six floats matched by position: a swapped pair would still compile, so the order must follow
  // NavAgentSettings.
  return {radius, height, speed, angularSpeed, acceleration, stoppingDistance};
}

void NavAgent::OnEnable() {
  if (auto* system = Runtime::Get().GetSystem<NavigationSystem>()) system->Register(*this);
}

void NavAgent::OnDisable() {
  if (auto* system = Runtime::Get().GetSystem<NavigationSystem>()) system->Unregister(*this);
}

// Enters the agent where its transform stands and replays the state kept on this side, since a new
// crowd entry knows nothing of an earlier Stop or destination. When the crowd is full, crowd_ is
// not set and the agent stays out.
void NavAgent::Join(NavCrowd& crowd) {
  Transform& t = GetTransform();
  applied_ = CurrentSettings();
  handle_ = crowd.Add(t.Position(), applied_);
  if (handle_.IsNull()) return;  // the crowd is full; logged there
  crowd_ = &crowd;
  crowd.SetHeading(handle_, YawDegrees(t.Forward()));
  if (stopped_) crowd.Stop(handle_);
  if (hasDestination_) crowd.SetDestination(handle_, destination_);
  // Marks the present transform as already known, so the first BeforeStep does not mistake it for
  // a move from outside.
  writtenVersion_ = t.Version();
}

// The settings are public fields that game code writes directly, so changes are found by comparing
// with what the crowd was last given.
void NavAgent::BeforeStep(NavCrowd& crowd) {
  NavAgentSettings wanted = CurrentSettings();
  if (!(wanted == applied_)) {
    crowd.SetSettings(handle_, wanted);
    applied_ = wanted;
  }
  Transform& t = GetTransform();
  if (t.Version() == writtenVersion_) return;
  // Something else moved or turned the object since the agent last placed it.
  Vec3 position = t.Position();
  // The version also changes when the object merely turns; the 1 cm margin keeps a turn from
  // costing a Warp.
  if (Distance(position, crowd.Position(handle_)) > 0.01f) crowd.Warp(handle_, position);
  Vec3 forward = t.Forward();
  if (forward.x * forward.x + forward.z * forward.z > 1e-6f) crowd.SetHeading(handle_, YawDegrees(forward));
}

// Copies the crowd's result to the transform. Off the mesh it returns before writtenVersion_ is
// renewed, so a move from outside is looked at again on the next frame.
void NavAgent::AfterStep(NavCrowd& crowd) {
  if (!crowd.IsOnMesh(handle_)) return;
  Transform& t = GetTransform();
  Vec3 position = crowd.Position(handle_);
  if (!(position == t.Position())) t.SetPosition(position);
  Vec3 v = crowd.Velocity(handle_);
  // Compares the squared horizontal speed, so the limit is 0.1 m/s: at 0.05 the object keeps its
  // facing, at 0.2 it turns. Below that the direction of motion is too faint to face.
  if (updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
    t.SetRotation(Quat::FromEulerDegrees({0, crowd.Heading(handle_), 0}));
  }
  // Must come after both writes; otherwise the next BeforeStep would take the agent's own move for
  // somebody else's.
  writtenVersion_ = t.Version();
}

bool NavAgent::SetDestination(Vec3 target) {
  if (!crowd_ || !crowd_->SetDestination(handle_, target)) return false;
  hasDestination_ = true;
  // Keeps the point the crowd settled on, not the raw target, so Destination() reports it and Join
  // can hand it to a later crowd.
  destination_ = crowd_->Destination(handle_);
  return true;
}

Vec3 NavAgent::Destination() const { return hasDestination_ ? destination_ : GetTransform().Position(); }

void NavAgent::ClearDestination() {
  // Cleared even while out of a crowd, so that a later Join does not send the agent off to the old
  // point.
  hasDestination_ = false;
  if (crowd_) crowd_->ClearDestination(handle_);
}

bool NavAgent::HasCompletePath(Vec3 target, NavPath& path) {
  if (!crowd_) {
    // Emptied so that the caller cannot go on with corners from an earlier query.
    path = {};
    return false;
  }
  return crowd_->HasCompletePath(handle_, target, path);
}

NavPathStatus NavAgent::PathStatus() const {
  return crowd_ ? crowd_->PathStatus(handle_) : NavPathStatus::Invalid;
}

bool NavAgent::PathPending() const { return crowd_ && crowd_->PathPending(handle_); }

void NavAgent::Stop() {
  // Remembered on the agent as well, so a Stop given while it is out of a crowd takes effect when
  // it joins one.
  stopped_ = true;
  if (crowd_) crowd_->Stop(handle_);
}

void NavAgent::Resume() {
  stopped_ = false;
  if (crowd_) crowd_->Resume(handle_);
}

Vec3 NavAgent::Velocity() const { return crowd_ ? crowd_->Velocity(handle_) : Vec3{}; }

// Zero also means being out of a crowd, so it does not by itself show that the agent has arrived.
float NavAgent::RemainingDistance() { return crowd_ ? crowd_->RemainingDistance(handle_) : 0.0f; }

bool NavAgent::IsOnMesh() const { return crowd_ && crowd_->IsOnMesh(handle_); }

// Without a crowd the transform simply moves, and Join later starts from there. In a crowd the
// transform takes the point the agent was placed at, or `position` itself if that left it off the
// mesh. Renewing writtenVersion_ stops BeforeStep from warping a second time.
void NavAgent::Warp(Vec3 position) {
  Transform& t = GetTransform();
  if (!crowd_) {
    t.SetPosition(position);
    return;
  }
  crowd_->Warp(handle_, position);
  t.SetPosition(crowd_->IsOnMesh(handle_) ? crowd_->Position(handle_) : position);
  writtenVersion_ = t.Version();
}

void NavAgent::Describe(ClassInfo<NavAgent>& c) {
  c.Inherit<Behaviour>()
      .Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("updateRotation", &NavAgent::updateRotation)
      .Op("Stop", &NavAgent::Stop)
      .Op("Resume", &NavAgent::Resume)
      .Op("ClearDestination", &NavAgent::ClearDestination)
      .Op("RemainingDistance", &NavAgent::RemainingDistance);
}
REGISTER_CLASS(NavAgent);
