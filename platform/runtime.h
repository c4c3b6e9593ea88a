// The runtime: owns the scenes, the clock, the frame loop, the behaviour dispatch lists, the
// sequence and delayed-call schedulers, and the engine systems (physics, animation, input, audio,
// rendering...). One exists at a time; the app and each test make their own (a fresh run).
//
// Sections: options · systems · the runtime (frames, objects, finds, scenes, time).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/random.h"
#include "platform/base/result.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/tag_index.h"

struct RuntimeOptions {
  std::filesystem::path contentDir = "content";
  std::filesystem::path dataDir;  // empty: the platform's data folder
  bool headless = true;
  double frameTime = 1.0 / 60.0;  // the fixed unscaled frame time of headless runs
  uint64_t seed = 0;
  int screenWidth = 1280;
  int screenHeight = 720;
  bool openSettingsStore = true;  // open the persistent settings in the data folder
};

class Runtime;

// An engine service taking part in the frame. Declared kinds are made with every runtime.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // A scene's objects exist and their fields are set; creation hooks have not run yet.
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  // A scene's objects are about to be freed (their OnDestroy hooks have run).
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  // After the behaviours' FixedStep hooks, once per fixed step of `dt` seconds.
  virtual void FixedStep(float /*dt*/) {}
  virtual void BeforeUpdate() {}         // input
  virtual void Animate(float /*dt*/) {}  // after sequences and delayed calls
  virtual void Render() {}               // before the GUI pass
  virtual void EndOfFrame() {}
  // An object in play moved to another layer (GameObject::SetLayer), at once.
  virtual void OnLayerChanged(GameObject& /*object*/) {}
};

namespace Systems {
using Factory = std::unique_ptr<EngineSystem> (*)(Runtime&);
// Systems are made, and take part in each phase, in the one order listed in runtime.cpp
// (kSystemOrder); systems missing from that list come after the listed ones, by name.
bool Declare(const char* name, Factory factory);
}  // namespace Systems

#define REGISTER_SYSTEM(T)                                                          \
  [[maybe_unused]] static const bool registered_system_##T##_ = ::Systems::Declare( \
      #T, [](Runtime& rt) -> std::unique_ptr<EngineSystem> { return std::make_unique<T>(rt); })

// Per-run statics of the game register a reset that every new runtime calls, as a fresh start would.
namespace RunStatics {
bool Register(void (*reset)());
}
#define REGISTER_RUN_STATICS(FN) \
  [[maybe_unused]] static const bool registered_statics_##FN##_ = ::RunStatics::Register(&FN)

struct TimeState {
  float deltaTime = 0;  // scaled frame time (capped); the fixed step inside FixedStep
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;  // scaled game time since the run started
  double unscaledTime = 0;
  double realtime = 0;  // real time since the run started (headless: the sum of frame times)
  uint64_t frameCount = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  bool inFixedStep = false;
};

// Seconds spent in each phase of the frame, summed over the frames run while the record is given
// to Runtime::TimePhases (benchmarks); frames are not timed without one.
struct FramePhaseTimes {
  enum Phase {
    kFixedSteps,
    kInput,
    kUpdate,
    kSequences,
    kAnimation,
    kAfterUpdate,
    kRender,
    kEndOfFrame,
    kCount
  };
  static constexpr const char* kNames[kCount] = {"fixed",   "input",       "update", "sequences",
                                                 "animate", "afterUpdate", "render", "endOfFrame"};
  double seconds[kCount] = {};
};

class SceneBuilder;
class Scheduler;

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Get();
  static bool Exists();
  const RuntimeOptions& Options() const { return options_; }

  // --- frames ---
  void Frame(double unscaledDt);
  void RunFrames(int count);        // at Options().frameTime each
  void RunFor(double gameSeconds);  // frames until that much scaled time has passed
  void RequestQuit() { quitRequested_ = true; }
  // Adds each later frame's phase times to `record` (null: stop timing).
  void TimePhases(FramePhaseTimes* record) { phaseTimes_ = record; }
  // The one watcher of watched transforms (the physics system), or null.
  void SetTransformWatcher(TransformWatcher* watcher) { transformWatcher_ = watcher; }
  TransformWatcher* GetTransformWatcher() const { return transformWatcher_; }
  bool QuitRequested() const { return quitRequested_; }
  // Set while the app is in the background: frames still tick the clock of nothing.
  TimeState& Time() { return time_; }

  // --- objects ---
  // A new empty object in the active scene (or under `parent`).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Clones of templates (by asset or name) or of live objects; references inside are remapped.
  GameObject* Instantiate(const TemplateAsset& asset, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // A resource by its path under content/resources ("LevelDetails/Level3"): a shared, inactive
  // object loaded once; nullptr (and a log line) when absent or bad.
  GameObject* LoadResource(std::string_view path);
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  void KeepAcrossLoads(GameObject* object);
  // The parsed data of a template (cached); nullptr with `error` set when absent or malformed.
  const Json* TemplateData(std::string_view name, std::string& error);

  // --- finds (active objects in loaded scenes, scene order) ---
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // The shown objects of `tag` without a copy, for per-frame lookups; destroy-pending ones are
  // already gone. Do not create, destroy or retag objects while walking it.
  const std::vector<GameObject*>& TaggedObjects(std::string_view tag) const { return tags_.Objects(tag); }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Every live object of every loaded scene, kept-across-loads scene last.
  std::vector<GameObject*> AllObjects() const;

  // --- scenes ---
  const std::vector<std::string>& BuildList() const { return buildList_; }
  // Replace the current scene at the end of the frame. An unknown name or position logs an error.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  std::shared_ptr<LoadOperation> LoadSceneInBackground(std::string_view name);
  std::shared_ptr<LoadOperation> LoadSceneInBackground(int buildIndex);
  // Loads a scene at once, for tests and tools: objects built, hooks run. Fails with the error.
  Status LoadSceneNow(std::string_view name);
  // Loads a scene from data given inline (tests): `name` is its name, not in the build list.
  std::string LoadSceneFromJson(std::string_view name, const Json& data,
                                std::string_view fileLabel = "inline");
  Scene* ActiveScene() const { return active_.get(); }
  Scene& KeptScene() const { return *kept_; }
  std::vector<Scene*> LoadedScenes() const;

  // --- systems ---
  // Asked many times a frame: each system class is searched for once per runtime, as a cast
  // across the engine's and the game's libraries compares type names.
  template <class T>
  T* GetSystem() const {
    static uint64_t foundFor = 0;  // the systemsSerial_ of the runtime `found` belongs to
    static T* found = nullptr;
    if (systemsSerial_ != 0 && foundFor == systemsSerial_) return found;
    T* system = nullptr;
    for (const auto& s : systems_)
      if ((system = dynamic_cast<T*>(s.get()))) break;
    if (systemsSerial_ != 0) foundFor = systemsSerial_, found = system;
    return system;
  }

  Scheduler& GetScheduler() { return *scheduler_; }

  // Runs `fn` as hook `hook` of `behaviour`, catching and logging what escapes it.
  // Returns false when it threw.
  template <class F>
  bool Guard(Behaviour& behaviour, const char* hook, F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      ReportHookError(behaviour, hook, e.what());
    } catch (...) {
      ReportHookError(behaviour, hook, "unknown exception");
    }
    return false;
  }
  void ReportHookError(Behaviour& behaviour, const char* hook, const char* what);

  // Internal: called by objects and behaviours when their state changes.
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Behaviour& behaviour);
  void OnComponentAdded(GameObject& object, Component& component);
  void OnTagChanged(GameObject& object);
  void OnLayerChanged(GameObject& object);
  void MoveToScene(GameObject& root, Scene& scene);

 private:
  friend class SceneBuilder;
  // Builds an object tree from data and brings it into play (hooks run); nullptr and a log line on error.
  GameObject* BuildLive(const Json& data, const std::string& label, Transform* parent, const Vec3* position,
                        const Quat* rotation);
  const Json* TemplateOrLog(std::string_view name);
  void FixedSteps();
  void RunStarts();
  void DispatchUpdate(uint32_t hookBit);
  void EndFrame();
  void RefreshActivity(GameObject& object, bool parentActive);
  void SetActiveAndEnabled(Behaviour& b, bool value);
  void Register(Behaviour& b);
  void Unregister(Behaviour& b);
  void MarkDestroyed(GameObject& object);
  void FreeDestroyed();
  void FinishLoads();
  std::string ActivateScene(std::unique_ptr<Scene> scene);
  void InitialiseObjects(const std::vector<GameObject*>& objects);
  void UnloadScene(Scene& scene);
  std::string SceneFileFor(std::string_view name) const;
  int BuildIndexOf(std::string_view name) const;

  RuntimeOptions options_;
  TagIndex tags_;  // before the scenes: their objects leave it as they are freed
  TimeState time_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> resources_;  // resource objects: never active, never updated
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // Distinct for each runtime once its systems are all made; 0 while they are made or torn down.
  uint64_t systemsSerial_ = 0;
  // Dispatch lists in creation order; destroyed entries are null until the end of the frame.
  std::vector<Behaviour*> fixedList_, updateList_, afterList_, guiList_;
  std::vector<Behaviour*> startQueue_;
  uint64_t nextOrder_ = 1;
  std::vector<Behaviour*> pendingFree_;
  std::vector<Component*> pendingComponents_;  // loose non-behaviour components
  std::vector<GameObject*> destroyQueue_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<LoadOperation> operation;
    bool background = false;
    int stage = 0;
  };
  std::vector<PendingLoad> pendingLoads_;
  std::unique_ptr<class SettingsStore> settingsStore_;
  std::unique_ptr<class Random> random_;
  bool inFrame_ = false;
  FramePhaseTimes* phaseTimes_ = nullptr;
  TransformWatcher* transformWatcher_ = nullptr;
  std::map<std::string, Json, std::less<>> templateCache_;
  std::map<std::string, Ref<GameObject>, std::less<>> resourceCache_;
  friend Random& Rng::Generator();
};

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
  for (GameObject* o : AllObjects()) {
    if (!includeInactive && !o->ActiveInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) {
      if constexpr (std::is_base_of_v<Behaviour, T>)
        if (!includeInactive && !t->Enabled()) continue;
      return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* o : AllObjects()) {
    if (!includeInactive && !o->ActiveInHierarchy()) continue;
    for (T* t : o->GetComponents<T>()) {
      if constexpr (std::is_base_of_v<Behaviour, T>)
        if (!includeInactive && !t->Enabled()) continue;
      out.push_back(t);
    }
  }
  return out;
}
