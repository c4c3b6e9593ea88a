// Scenes, templates, resources, instantiation and finds: the runtime's object-creating half.
#include <algorithm>

#include "platform/base/log.h"
#include "platform/content_files.h"
#include "platform/runtime.h"
#include "platform/scene_builder.h"
#include "platform/scheduler.h"

namespace {
// Names of content files may have folders but never climb out of the content folder.
bool IsSafeContentName(std::string_view name) {
  // A backslash is refused outright because some platforms treat it as a folder separator, and the
  // loop below splits only on '/'.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
  // equal to the size, and finds an empty part. "LevelDetails/Level3" gives the parts at 0 and 13,
  // then stops because no further slash is found.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    std::string_view part =
        name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}
}  // namespace

// ---------------------------------------------------------------- objects

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
  // A child joins its parent's scene, so an object made under a kept parent is kept too. Without a
  // parent, or with one that is in no scene, it goes to the active scene.
  Scene& scene =
      parent && parent->GetGameObject().GetScene() ? *parent->GetGameObject().GetScene() : *active_;
  auto owned = std::make_unique<GameObject>(std::move(name));
  // The scene takes ownership a few lines down; the pointer returned to the caller is only
  // borrowed.
  GameObject* object = owned.get();
  object->scene_ = &scene;
  scene.objects_.push_back(std::move(owned));
  scene.ContentsChanged();
  if (parent) {
    object->transform_->parent_ = parent;
    parent->children_.push_back(object->transform_);
  }
  // Scene, parent and live mark are all in place before the activity change is announced, so
  // whatever reacts to it finds a complete object.
  object->live_ = true;
  OnActiveChanged(*object);
  return object;
}

// Only a successful parse is stored, so a missing or malformed template is read again at the next
// request. The returned pointer stays good while other templates are added, since std::map does
// not move its entries.
const Json* Runtime::TemplateData(std::string_view name, std::string& error) {
  if (auto it = templateCache_.find(name); it != templateCache_.end()) return &it->second;
  if (!IsSafeContentName(name)) {
    error = "bad template name \"" + std::string(name) + "\"";
    return nullptr;
  }
  Json data;
  if (!SceneBuilder::ParseFile(options_.contentDir / "templates" / (std::string(name) + ".json"), data,
                               error))
    return nullptr;
  return &templateCache_.emplace(std::string(name), std::move(data)).first->second;
}

namespace {
Scene& SceneFor(Transform* parent, Scene& fallback) {
  return parent && parent->GetGameObject().GetScene() ? *parent->GetGameObject().GetScene() : fallback;
}
}  // namespace

// Builds first and brings into play second: on a bad template the builder has already taken its
// objects out of the scene again, and no hooks run. `position` and `rotation` go together, as the
// rotation is read whenever a position is given.
GameObject* Runtime::BuildLive(const Json& data, const std::string& label, Transform* parent,
                               const Vec3* position, const Quat* rotation) {
  SceneBuilder builder(*this, label);
  GameObject* root = builder.BuildTree(data, SceneFor(parent, *active_), parent);
  if (!root) {
    Log::Error("Runtime", builder.Error());
    return nullptr;
  }
  // The pose is set before the objects are initialised, so their creation hooks already see the
  // final place.
  if (position) root->GetTransform().SetPositionAndRotation(*position, *rotation);
  InitialiseObjects(builder.Built());
  return root;
}

const Json* Runtime::TemplateOrLog(std::string_view name) {
  std::string error;
  const Json* data = TemplateData(name, error);
  if (!data) Log::Error("Runtime", "cannot instantiate template \"" + std::string(name) + "\": " + error);
  return data;
}

GameObject* Runtime::Instantiate(std::string_view templateName, Transform* parent) {
  const Json* data = TemplateOrLog(templateName);
  return data ? BuildLive(*data, "template " + std::string(templateName), parent, nullptr, nullptr) : nullptr;
}

GameObject* Runtime::Instantiate(const TemplateAsset& asset, Vec3 position, Quat rotation,
                                 Transform* parent) {
  const Json* data = TemplateOrLog(asset.name);
  return data ? BuildLive(*data, "template " + asset.name, parent, &position, &rotation) : nullptr;
}

// A clone is the original written to JSON and built again, so it takes the same path and the same
// checks as a template. With no parent it becomes a root of the active scene, even if the original
// was a child or lives in the kept scene, and keeps the original's local pose values.
GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent) {
  return BuildLive(SceneBuilder::Serialize(original), "clone of " + original.Path(), parent, nullptr,
                   nullptr);
}

GameObject* Runtime::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                 Transform* parent) {
  return BuildLive(SceneBuilder::Serialize(original), "clone of " + original.Path(), parent, &position,
                   &rotation);
}

// The cache holds a Ref, not an owning pointer: when its object is gone the lookup gives null and
// the file is loaded afresh. A failed load leaves no entry, so it is tried and logged again each
// time.
GameObject* Runtime::LoadResource(std::string_view path) {
  if (auto it = resourceCache_.find(path); it != resourceCache_.end())
    if (GameObject* o = it->second.Get()) return o;
  if (!IsSafeContentName(path)) {
    Log::Error("Resources", "bad resource name \"" + std::string(path) + "\"");
    return nullptr;
  }
  Json data;
  std::string error;
  if (!SceneBuilder::ParseFile(options_.contentDir / "resources" / (std::string(path) + ".json"), data,
                               error)) {
    Log::Error("Resources", error);
    return nullptr;
  }
  SceneBuilder builder(*this, "resource " + std::string(path));
  // The tree goes into the resources scene and InitialiseObjects is not called, unlike in
  // BuildLive, so loading a resource does not bring it into play.
  GameObject* root = builder.BuildTree(data, *resources_, nullptr);
  if (!root) {
    Log::Error("Resources", builder.Error());
    return nullptr;
  }
  resourceCache_[std::string(path)] = root;
  return root;
}

// ---------------------------------------------------------------- finds

std::vector<GameObject*> Runtime::AllObjects() const {
  // Covers the active and the kept scene only; resource objects are left out, which keeps them out
  // of the finds built on this. The result is a separate list, so objects created while a caller
  // walks it do not disturb the walk.
  std::vector<GameObject*> out;
  out.reserve(active_->objects_.size() + kept_->objects_.size());
  for (const Scene* s : {active_.get(), kept_.get()})
    for (const auto& o : s->objects_)
      if (!o->destroyPending_) out.push_back(o.get());
  return out;
}

GameObject* Runtime::Find(std::string_view path) const {
  // A name without a slash matches an object at any depth, while a path with slashes must start at
  // a root. Find("Handle") can therefore return a grandchild that Find("Handle/Knob") would never
  // begin from.
  if (path.find('/') == std::string_view::npos) {
    for (GameObject* o : AllObjects())
      if (o->ActiveInHierarchy() && o->Name() == path) return o;
    return nullptr;
  }
  for (const Scene* s : {active_.get(), kept_.get()})
    if (GameObject* o = s->FindPath(path); o && o->ActiveInHierarchy()) return o;
  return nullptr;
}

// Takes the front of the tag index's list, so no scene is scanned.
GameObject* Runtime::FindWithTag(std::string_view tag) const {
  const std::vector<GameObject*>& tagged = tags_.Objects(tag);
  return tagged.empty() ? nullptr : tagged.front();
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const { return tags_.Objects(tag); }

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->GetTransform().Parent() && !o->IsDestroyPending()) out.push_back(o.get());
  return out;
}

// "Root/Child/Name" splits into "Root", matched against the root objects, and "Child/Name", which
// is searched below that root. Several roots may share a name: one that lacks the rest of the path
// is passed over and the next is tried.
GameObject* Scene::FindPath(std::string_view path) const {
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest = path.size() > first.size() ? path.substr(first.size() + 1) : std::string_view{};
  for (const auto& o : objects_) {
    if (o->GetTransform().Parent() || o->IsDestroyPending() || o->Name() != first) continue;
    if (rest.empty()) return o.get();
    if (Transform* t = o->GetTransform().Find(rest)) return &t->GetGameObject();
  }
  return nullptr;
}

std::vector<Scene*> Runtime::LoadedScenes() const { return {active_.get(), kept_.get()}; }

// ---------------------------------------------------------------- scenes

int Runtime::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return int(i);
  return -1;
}

std::string Runtime::SceneFileFor(std::string_view name) const {
  return (options_.contentDir / "scenes" / (std::string(name) + ".json")).string();
}

// Only queues the load; FinishLoads does the work, so the calling hook goes on running in the
// current scene. The operation is not handed out here, which leaves the log as the sole report of
// a failure.
void Runtime::LoadScene(std::string_view name) {
  auto op = std::make_shared<LoadOperation>();
  op->sceneName = std::string(name);
  if (BuildIndexOf(name) < 0) {
    op->isDone = op->failed = true;
    op->error = "no scene named \"" + std::string(name) + "\" in the build list";
    Log::Error("Scenes", op->error);
    return;
  }
  pendingLoads_.push_back({std::string(name), op, false, 0});
}

void Runtime::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
    Log::Error("Scenes", "no scene at build position " + std::to_string(buildIndex));
    return;
  }
  LoadScene(buildList_[size_t(buildIndex)]);
}

// Hands back an operation in every case. For an unknown name it is already done and failed and is
// not queued, so callers can poll it without a null check.
std::shared_ptr<LoadOperation> Runtime::LoadSceneInBackground(std::string_view name) {
  auto op = std::make_shared<LoadOperation>();
  op->sceneName = std::string(name);
  if (BuildIndexOf(name) < 0) {
    op->isDone = op->failed = true;
    op->error = "no scene named \"" + std::string(name) + "\" in the build list";
    Log::Error("Scenes", op->error);
    return op;
  }
  pendingLoads_.push_back({std::string(name), op, true, 0});
  return op;
}

std::shared_ptr<LoadOperation> Runtime::LoadSceneInBackground(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
    auto op = std::make_shared<LoadOperation>();
    op->isDone = op->failed = true;
    op->error = "no scene at build position " + std::to_string(buildIndex);
    Log::Error("Scenes", op->error);
    return op;
  }
  return LoadSceneInBackground(buildList_[size_t(buildIndex)]);
}

// Returns an empty string on success, otherwise the error. The new scene is built on its own while
// the current one stays active, so a failed build leaves the game where it was.
std::string Runtime::LoadSceneFromJson(std::string_view name, const Json& data, std::string_view fileLabel) {
  auto scene = std::make_unique<Scene>(std::string(name), BuildIndexOf(name));
  SceneBuilder builder(*this, std::string(fileLabel));
  if (!builder.BuildScene(data, *scene)) {
    Log::Error("Scenes", builder.Error());
    return builder.Error();
  }
  return ActivateScene(std::move(scene));
}

Status Runtime::LoadSceneNow(std::string_view name) {
  // A name outside the build list becomes a path: it must stay inside the scenes folder.
  if (!ContentFiles::IsSafeName(name)) {
    std::string error = "bad scene name \"" + std::string(name) + "\"";
    Log::Error("Scenes", error);
    return Status::Fail(error);
  }
  // A scene outside the build list is accepted when its file exists; it then carries the build
  // index -1.
  if (BuildIndexOf(name) < 0 && !std::filesystem::exists(SceneFileFor(name))) {
    std::string error = "no scene named \"" + std::string(name) + "\"";
    Log::Error("Scenes", error);
    return Status::Fail(error);
  }
  Json data;
  std::string error;
  if (!SceneBuilder::ParseFile(SceneFileFor(name), data, error)) {
    Log::Error("Scenes", error);
    return Status::Fail(error);
  }
  error = LoadSceneFromJson(name, data, SceneFileFor(name));
  if (!error.empty()) return Status::Fail(std::move(error));
  return Status::Ok();
}

// One pass over the queued loads, in request order. When several are ready each is activated in
// turn, and the last one to succeed remains.
void Runtime::FinishLoads() {
  std::vector<PendingLoad> loads;
  // The queue is emptied into a local list first: held loads, and loads requested by hooks of a
  // scene activated below, go into the fresh queue for the next pass instead of growing the list
  // being walked.
  loads.swap(pendingLoads_);
  for (PendingLoad& load : loads) {
    LoadOperation& op = *load.operation;
    if (op.isDone) continue;
    if (load.background && load.stage == 0) {
      // Background loads take a frame to read, then wait for activation.
      load.stage = 1;
      op.progress = 0.5f;
      pendingLoads_.push_back(std::move(load));
      continue;
    }
    // The load waits here, at 0.9, for as many passes as the caller keeps activation off. The file
    // has not been opened yet; reading and building both happen in the pass that activates.
    if (load.background && !op.allowActivation) {
      op.progress = 0.9f;
      pendingLoads_.push_back(std::move(load));
      continue;
    }
    Json data;
    std::string error;
    std::string file = SceneFileFor(load.name);
    if (!SceneBuilder::ParseFile(file, data, error)) {
      op.failed = op.isDone = true;
      op.error = error;
      Log::Error("Scenes", error);
      continue;
    }
    error = LoadSceneFromJson(load.name, data, file);
    if (!error.empty()) {
      op.failed = true;
      op.error = error;
    }
    op.progress = 1;
    // Set on failure as well, so a caller must look at `failed` too before counting on the new
    // scene.
    op.isDone = true;
  }
}

std::string Runtime::ActivateScene(std::unique_ptr<Scene> scene) {
  // The old scene is taken down while it is still the active one, so hooks that run during the
  // teardown see their own scene through ActiveScene().
  UnloadScene(*active_);
  active_ = std::move(scene);
  active_->loaded_ = true;
  // Systems learn of the scene before InitialiseObjects, so they are prepared by the time the
  // objects come into play.
  for (auto& s : systems_) s->OnSceneLoaded(*active_);
  // Pointers are copied out because a hook may create objects, which would grow the scene's own
  // list during the walk.
  std::vector<GameObject*> objects;
  for (auto& o : active_->objects_) objects.push_back(o.get());
  InitialiseObjects(objects);
  return {};
}

void Runtime::UnloadScene(Scene& scene) {
  std::vector<GameObject*> roots = scene.Roots();
  for (GameObject* root : roots) Destroy(root);
  FreeDestroyed();
  // The order matters: the roots are destroyed first, then the systems are told, and only after
  // that are the remaining objects freed, so a system can still let go of what it holds.
  for (auto& s : systems_) s->OnSceneUnloading(scene);
  // Also frees objects that a hook added to this scene during the teardown. Raising the contents
  // version afterwards drops the kept scan answers, which would otherwise point at freed objects.
  scene.objects_.clear();
  scene.ContentsChanged();
  scene.loaded_ = false;
}
