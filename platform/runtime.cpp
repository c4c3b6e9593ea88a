// The frame loop and the lifecycle of objects and behaviours. Scenes, templates, resources and
// finds are in runtime_scenes.cpp.
#include "platform/runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <unordered_set>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/scene_builder.h"
#include "platform/scheduler.h"

namespace {
Runtime* theRuntime = nullptr;

// The engine systems, in the order they are made and take part in each frame phase:
//  input first, so that the frame's hooks and the widgets' pointer callbacks see this frame's input;
//  physics before navigation, which bakes the scene's static colliders;
//  animation, then tweens, so that a tween wins over a clip animating the same value;
//  audio after everything that starts sounds in the frame;
//  rendering, then widgets, which draw over the scene.
// Systems not named here (the game's own) come after these, in the order of their names.
constexpr std::string_view kSystemOrder[] = {
    "InputSystem", "PhysicsSystem", "NavigationSystem", "AnimationSystem",
    "TweenSystem", "AudioSystem",   "RenderingSystem",  "UiSystem",
};

// A listed name gives its index (InputSystem 0, UiSystem 7); any other gives 8, the table's
// length, so unlisted systems tie and the sort in the constructor falls back to their names.
size_t SystemRank(std::string_view name) {
  return size_t(std::find(std::begin(kSystemOrder), std::end(kSystemOrder), name) - std::begin(kSystemOrder));
}

struct DeclaredSystem {
  const char* name;
  Systems::Factory factory;
};
// The list is built on first use, so a declaration made during static initialisation finds it
// ready, whichever source file is initialised first.
std::vector<DeclaredSystem>& DeclaredSystems() {
  static std::vector<DeclaredSystem> systems;
  return systems;
}
std::vector<void (*)()>& RunStaticResets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

namespace Systems {
bool Declare(const char* name, Factory factory) {
  DeclaredSystems().push_back({name, factory});
  return true;
}
}  // namespace Systems

namespace RunStatics {
// Resets stay registered for the life of the process and run at the start of each Runtime's
// constructor, so static state from one run does not leak into the next.
bool Register(void (*reset)()) {
  RunStaticResets().push_back(reset);
  return true;
}
}  // namespace RunStatics

// The order matters: the global pointer is set first so that Runtime::Get works in everything
// called from here, and the systems are made last, when the scheduler, scenes, settings and build
// list they may ask for exist.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  assert(!theRuntime && "one runtime at a time");
  theRuntime = this;
  for (auto reset : RunStaticResets()) reset();
  random_ = std::make_unique<Random>(options_.seed);
  scheduler_ = std::make_unique<Scheduler>(*this);
  kept_ = std::make_unique<Scene>("KeptAcrossLoads", -1);
  kept_->loaded_ = true;
  resources_ = std::make_unique<Scene>("Resources", -1);
  active_ = std::make_unique<Scene>("Untitled", -1);
  active_->loaded_ = true;

  // An empty folder means the platform's own; set it either way so an earlier run's choice goes.
  Files::SetDataFolder(options_.dataDir);
  // Must follow SetDataFolder, since the store's path is taken from the folder chosen there.
  if (options_.openSettingsStore) {
    settingsStore_ = std::make_unique<SettingsStore>(Files::DataFolder() / "settings.db");
    Settings::Use(settingsStore_.get());
  }

  Json build;
  std::string error;
  std::filesystem::path buildFile = options_.contentDir / "build.json";
  // Having no build.json is no error and leaves the build list empty.
  if (std::filesystem::exists(buildFile)) {
    if (!SceneBuilder::ParseFile(buildFile, build, error)) {
      Log::Error("Scenes", error);
    } else if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
      Log::Error("Scenes", buildFile.string() + ": expected {\"scenes\": [\"Name\", ...]}");
    } else {
      // A bad entry is logged and skipped without dropping the rest, so positions count valid
      // names only: ["A", 5, "B"] puts B at 1.
      for (const Json& name : build["scenes"]) {
        if (name.is_string())
          buildList_.push_back(name.get<std::string>());
        else
          Log::Error("Scenes", buildFile.string() + ": scene names are texts, got " + name.dump());
      }
    }
  }

  // Sorts a copy. The order of declaration depends on how the program was initialised; rank and
  // then name give the same order of systems whatever it was.
  auto declared = DeclaredSystems();
  std::sort(declared.begin(), declared.end(), [](const DeclaredSystem& a, const DeclaredSystem& b) {
    size_t ra = SystemRank(a.name), rb = SystemRank(b.name);
    return ra != rb ? ra < rb : std::string_view(a.name) < std::string_view(b.name);
  });
  for (const DeclaredSystem& d : declared) systems_.push_back(d.factory(*this));
  // Counts up from 1 for each runtime in the process, so a serial is never reused and never equals
  // the 0 that the destructor sets.
  static uint64_t runtimesMade = 0;
  systemsSerial_ = ++runtimesMade;
}

// Takes things down in reverse need: scenes are unloaded while the scheduler and systems still
// stand, and the global pointer is cleared last so that Runtime::Get still answers during the
// steps above it.
Runtime::~Runtime() {
  UnloadScene(*active_);
  UnloadScene(*kept_);
  for (auto& o : resources_->objects_) o->destroyPending_ = true;
  resources_.reset();
  scheduler_.reset();
  systemsSerial_ = 0;
  systems_.clear();
  // Settings lets go of the store before it is freed, or it would be left holding a dangling
  // pointer.
  if (settingsStore_) Settings::Use(nullptr);
  settingsStore_.reset();
  theRuntime = nullptr;
}

// Valid only while a runtime exists; code that may run outside one asks Exists first.
Runtime& Runtime::Get() {
  assert(theRuntime && "no runtime exists");
  return *theRuntime;
}

bool Runtime::Exists() { return theRuntime != nullptr; }

// ---------------------------------------------------------------- frames

namespace {
// Adds the time since the previous lap to a phase of the record, when there is one.
class PhaseClock {
 public:
  // With no record the clock is never read, so frames that nobody measures pay only for a null
  // test.
  explicit PhaseClock(FramePhaseTimes* record) : record_(record) {
    if (record_) last_ = std::chrono::steady_clock::now();
  }
  // Laps follow one another without gaps, so work between two laps counts towards the later phase:
  // the first RunStarts of a frame goes to kFixedSteps, the second to kUpdate. Times are added to
  // what the record already holds.
  void Lap(FramePhaseTimes::Phase phase) {
    if (!record_) return;
    auto now = std::chrono::steady_clock::now();
    record_->seconds[phase] += std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }

 private:
  FramePhaseTimes* record_;
  std::chrono::steady_clock::time_point last_;
};
}  // namespace

// Runs one whole frame; the order of the phases is what game code relies on. Objects destroyed in
// any phase stay in memory, marked, until EndFrame, so pointers held by the lists and by hooks
// further up the stack remain valid.
void Runtime::Frame(double unscaledDt) {
  inFrame_ = true;
  PhaseClock clock(phaseTimes_);
  unscaledDt = std::max(0.0, unscaledDt);
  time_.frameCount++;
  time_.unscaledDeltaTime = float(unscaledDt);
  // Only game time is capped and scaled. With a maximum of 0.1 and a time scale of 0.5, a stall of
  // 0.3 s gives a deltaTime of 0.05, while the unscaled clocks advance by the full 0.3.
  time_.deltaTime = float(std::min<double>(unscaledDt, time_.maximumDeltaTime) * time_.timeScale);
  time_.unscaledTime += unscaledDt;
  time_.realtime += unscaledDt;

  // Behaviours enabled since the last pass get Start before their first FixedStep.
  RunStarts();
  FixedSteps();
  clock.Lap(FramePhaseTimes::kFixedSteps);
  for (auto& s : systems_) s->BeforeUpdate();
  clock.Lap(FramePhaseTimes::kInput);
  // A second pass for behaviours that the fixed steps or BeforeUpdate enabled, so they can take
  // part in this frame's Update.
  RunStarts();
  // Advanced after the fixed steps, so a FixedStep hook still reads the previous frame's game
  // time.
  time_.time += time_.deltaTime;
  DispatchUpdate(kHookUpdate);
  clock.Lap(FramePhaseTimes::kUpdate);
  scheduler_->RunDueCalls();
  scheduler_->ResumeDue();
  // Due times are in game time, so a time scale of 0 holds them back. The index moves on only when
  // nothing was erased, as erasing shifts the next entry into this place. An object already gone
  // gives null, and its entry is just dropped.
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].at <= time_.time + 1e-9) {
      if (GameObject* o = delayedDestroys_[i].object.Get()) Destroy(o);
      delayedDestroys_.erase(delayedDestroys_.begin() + long(i));
    } else {
      ++i;
    }
  }
  clock.Lap(FramePhaseTimes::kSequences);
  for (auto& s : systems_) s->Animate(time_.deltaTime);
  clock.Lap(FramePhaseTimes::kAnimation);
  DispatchUpdate(kHookAfterUpdate);
  clock.Lap(FramePhaseTimes::kAfterUpdate);
  for (auto& s : systems_) s->Render();
  DispatchUpdate(kHookGui);
  clock.Lap(FramePhaseTimes::kRender);
  EndFrame();
  clock.Lap(FramePhaseTimes::kEndOfFrame);
  inFrame_ = false;
}

// Each frame advances by the fixed frame time of the options, not by the real clock. A quit
// request takes effect between frames, never in the middle of one.
void Runtime::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Frame(options_.frameTime);
}

// Measures game time, so at a time scale of 0.5 it runs about twice as many frames. The 1e-9 lets
// a sum that falls short by rounding alone count as reached, which avoids an extra frame.
void Runtime::RunFor(double gameSeconds) {
  double end = time_.time + gameSeconds - 1e-9;
  // A time scale of 0 would never get there; cap the frames at a day of frame time.
  for (int i = 0; time_.time < end && i < 5'184'000 && !quitRequested_; ++i) Frame(options_.frameTime);
}

// Turns frames of varying length into steps of equal length and carries the remainder over. With a
// step of 0.125, a frame of 0.1875 runs one step and keeps 0.0625; a second such frame brings that
// to 0.25 and runs two.
void Runtime::FixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  float frameDelta = time_.deltaTime;
  // Spiral-of-death guard: no more steps than the capped frame time asks for.
  int maxSteps =
      int(std::ceil(time_.maximumDeltaTime * std::max(time_.timeScale, 0.0f) / time_.fixedDeltaTime)) + 1;
  // As an example of the cap above, a maximum of 0.25, a scale of 1 and a step of 0.125 give
  // ceil(2) + 1 = 3; the extra step makes room for time left over from earlier frames.
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < maxSteps) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.inFixedStep = true;
    // Hooks that read Time::DeltaTime inside a step get the step's length; the frame's own value
    // is put back after the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    DispatchUpdate(kHookFixedStep);
    // Systems step after the hooks, so what a FixedStep hook changes is there for physics in the
    // same step.
    for (auto& s : systems_) s->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
  // At the cap, the backlog is cut to one step at most. Otherwise slow frames would pile up time
  // that later frames had to work off.
  if (steps == maxSteps) fixedAccumulator_ = std::min<double>(fixedAccumulator_, time_.fixedDeltaTime);
  time_.deltaTime = frameDelta;
}

void Runtime::RunStarts() {
  // Starting may activate or create more behaviours; they start in the same pass.
  for (int round = 0; round < 1000 && !startQueue_.empty(); ++round) {
    // Taking the queue away first lets Start append to a fresh one, which the next round handles.
    // The limit on rounds ends a chain in which each Start makes another behaviour; what remains
    // waits for the next call.
    std::vector<Behaviour*> queue;
    queue.swap(startQueue_);
    for (Behaviour* b : queue) {
      // Cleared even when the behaviour is skipped below, so that enabling it again can put it
      // back in the queue.
      b->inStartQueue_ = false;
      if (b->started_ || b->IsDestroyPending() || !b->activeAndEnabled_) continue;
      // Set before the call, so a Start that disables and re-enables its own behaviour does not
      // queue it a second time.
      b->started_ = true;
      Guard(*b, "Start", [b] { b->Start(); });
    }
  }
}

void Runtime::DispatchUpdate(uint32_t hookBit) {
  std::vector<Behaviour*>& list = hookBit == kHookFixedStep     ? fixedList_
                                  : hookBit == kHookUpdate      ? updateList_
                                  : hookBit == kHookAfterUpdate ? afterList_
                                                                : guiList_;
  // Behaviours added during the pass wait for the next one.
  const size_t count = list.size();
  // Walks by index because a hook may create behaviours, and Register then grows this vector,
  // which would invalidate iterators.
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    // The lists also hold disabled behaviours and ones marked for destruction, so the state is
    // checked at each turn; an earlier hook in this same pass may have changed it.
    if (!b->activeAndEnabled_ || !b->started_ || b->IsDestroyPending()) continue;
    switch (hookBit) {
      case kHookFixedStep:
        Guard(*b, "FixedStep", [b] { b->FixedStep(); });
        break;
      case kHookUpdate:
        Guard(*b, "Update", [b] { b->Update(); });
        break;
      case kHookAfterUpdate:
        Guard(*b, "AfterUpdate", [b] { b->AfterUpdate(); });
        break;
      default:
        Guard(*b, "OnGui", [b] { b->OnGui(); });
        break;
    }
  }
}

void Runtime::ReportHookError(Behaviour& behaviour, const char* hook, const char* what) {
  Log::Error("Runtime", behaviour.ClassName() + "." + hook + " on \"" +
                            (behaviour.gameObject_ ? behaviour.GetGameObject().Path() : std::string("?")) +
                            "\": " + what);
}

// Destroyed objects go before the systems' EndOfFrame, where the rendering system collects
// pointers for the backend, so a frame is never built from objects due to be freed.
void Runtime::EndFrame() {
  FreeDestroyed();
  FinishLoads();
  for (auto& s : systems_) s->EndOfFrame();
}

// ---------------------------------------------------------------- lifecycle

void Runtime::Register(Behaviour& b) {
  // Lists are filled in order of creation, which is therefore the order of hooks within a phase.
  // The callers set created_ first; registering a behaviour twice would run its hooks twice per
  // pass.
  b.order_ = nextOrder_++;
  uint32_t mask = b.Info().hookMask;
  if (mask & kHookFixedStep) fixedList_.push_back(&b);
  if (mask & kHookUpdate) updateList_.push_back(&b);
  if (mask & kHookAfterUpdate) afterList_.push_back(&b);
  if (mask & kHookGui) guiList_.push_back(&b);
}

// The flag changes before the hook runs, so a hook that asks for the same state again returns at
// once. OnEnable may also disable its own behaviour, which is why the flag is tested again before
// queueing for Start. A behaviour that has started is not queued on later enables.
void Runtime::SetActiveAndEnabled(Behaviour& b, bool value) {
  if (b.activeAndEnabled_ == value) return;
  b.activeAndEnabled_ = value;
  if (value) {
    Guard(b, "OnEnable", [&b] { b.OnEnable(); });
    if (!b.started_ && !b.inStartQueue_ && b.activeAndEnabled_) {
      b.inStartQueue_ = true;
      startQueue_.push_back(&b);
    }
  } else {
    Guard(b, "OnDisable", [&b] { b.OnDisable(); });
  }
}

// Brings an object and everything below it in line with its own switch and its parent's state.
// Each component gets OnCreate and OnEnable before the next one is reached, and the object's
// components come before its children. Where the state is unchanged no hooks run, but the children
// are still visited.
void Runtime::RefreshActivity(GameObject& object, bool parentActive) {
  bool active = parentActive && object.activeSelf_ && object.live_ && !object.destroyPending_;
  if (active != object.activeInHierarchy_) {
    object.activeInHierarchy_ = active;
    if (active)
      tags_.Add(object);
    else
      tags_.Remove(object);
    // Components may be added by the hooks below; walk by index and re-check the state.
    for (size_t i = 0; i < object.components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
      if (!b || b->IsDestroyPending()) continue;
      if (!object.activeInHierarchy_ && active) break;  // a hook deactivated the object
      if (active) {
        // A component added by an earlier hook of this loop has already been through
        // OnComponentAdded; the flag keeps it from being created again.
        if (!b->created_) {
          b->created_ = true;
          Register(*b);
          Guard(*b, "OnCreate", [b] { b->OnCreate(); });
        }
        // Checked anew because OnCreate may have deactivated the object, or disabled or destroyed
        // the behaviour.
        if (object.activeInHierarchy_ && b->enabled_ && !b->IsDestroyPending()) SetActiveAndEnabled(*b, true);
      } else {
        if (b->activeAndEnabled_) SetActiveAndEnabled(*b, false);
        // Done for disabled behaviours too. Merely disabling one, through OnEnabledChanged, does
        // not come this way and makes no such call.
        scheduler_->StopAll(*b);
      }
    }
  }
  // Copied, as hooks may attach or detach children during the walk. The object's current state is
  // passed down rather than the local value, since a hook may have changed it.
  std::vector<Transform*> children = object.transform_->Children();
  for (Transform* child : children) RefreshActivity(child->GetGameObject(), object.activeInHierarchy_);
}

// Objects still being put together are not live and are left alone; InitialiseObjects brings them
// in later. A root counts as having an active parent.
void Runtime::OnActiveChanged(GameObject& object) {
  if (!object.live_) return;
  Transform* parent = object.transform_->Parent();
  RefreshActivity(object, parent ? parent->GetGameObject().activeInHierarchy_ : true);
}

// The index holds only active objects that are not being destroyed; an inactive one is added by
// RefreshActivity when it becomes active.
void Runtime::OnTagChanged(GameObject& object) {
  if (object.activeInHierarchy_ && !object.destroyPending_) tags_.Add(object);
}

void Runtime::OnLayerChanged(GameObject& object) {
  for (auto& s : systems_) s->OnLayerChanged(object);
}

// On an inactive object only enabled_ itself has changed; RefreshActivity reads it when the object
// is activated.
void Runtime::OnEnabledChanged(Behaviour& b) {
  if (!b.gameObject_ || !b.GetGameObject().activeInHierarchy_ || b.IsDestroyPending()) return;
  SetActiveAndEnabled(b, b.enabled_);
}

// On an active object, OnCreate and OnEnable run before this returns, while Start waits for the
// next RunStarts. On an inactive one created_ stays false, and RefreshActivity does the work at
// the first activation.
void Runtime::OnComponentAdded(GameObject& object, Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b || !object.activeInHierarchy_) return;
  b->created_ = true;
  Register(*b);
  Guard(*b, "OnCreate", [b] { b->OnCreate(); });
  if (b->enabled_ && object.activeInHierarchy_) SetActiveAndEnabled(*b, true);
}

void Runtime::InitialiseObjects(const std::vector<GameObject*>& objects) {
  // All are marked before any is activated: RefreshActivity goes down to the children and treats
  // one that is not live as inactive, and the loop below would not come back to it.
  for (GameObject* o : objects) o->live_ = true;
  // A scene's thousands of objects: the look-up of a parent among them costs the same for each.
  const std::unordered_set<const GameObject*> joining(objects.begin(), objects.end());
  // Starts from the tops of the new trees only. An object whose parent lies outside the set is a
  // top as well and takes its activity from that parent.
  for (GameObject* o : objects) {
    if (o->transform_->Parent() && joining.contains(&o->transform_->Parent()->GetGameObject()))
      continue;  // reached through its parent
    OnActiveChanged(*o);
  }
}

// Nothing is freed here. Without a delay the tree is marked now, and its hooks and release come in
// FreeDestroyed. With a delay of 2 at game time 10, the object stays fully active until the first
// frame that reaches 12.
void Runtime::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroyPending_) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({object, time_.time + delaySeconds});
    return;
  }
  MarkDestroyed(*object);
  destroyQueue_.push_back(object);
}

// Marks the whole tree though only its root is queued, so a later Destroy of a descendant returns
// early. The activeAndEnabled_ flags are left as they are, which is how FreeDestroyed knows who is
// still owed an OnDisable.
void Runtime::MarkDestroyed(GameObject& object) {
  object.destroyPending_ = true;
  if (object.scene_) object.scene_->ContentsChanged();
  tags_.Remove(object);
  for (auto& c : object.components_) c->destroyPending_ = true;
  for (Transform* child : object.transform_->Children()) MarkDestroyed(child->GetGameObject());
}

// A behaviour goes to the queue whose entries get OnDisable and OnDestroy; other components are
// simply freed. The transform is refused because the rest of the runtime uses an object's
// transform without testing for null.
void Runtime::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  if (component == component->gameObject_->transform_) {
    Log::Error("Runtime",
               "the transform of " + component->GetGameObject().Path() + " cannot be destroyed alone");
    return;
  }
  component->destroyPending_ = true;
  if (Scene* scene = component->gameObject_->scene_) scene->ContentsChanged();
  if (auto* b = dynamic_cast<Behaviour*>(component))
    pendingFree_.push_back(b);
  else
    pendingComponents_.push_back(component);
}

namespace {
// Lists a parent before its children, so in FreeDestroyed the parent's hooks run first.
void CollectTree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* child : o.GetTransform().Children()) CollectTree(child->GetGameObject(), out);
}
}  // namespace

// Each round disables all its behaviours, ends their sequences, calls OnDestroy on them and only
// then frees memory, so that hooks can still reach the other objects of the same round.
void Runtime::FreeDestroyed() {
  bool any = !destroyQueue_.empty() || !pendingFree_.empty() || !pendingComponents_.empty();
  if (!any) return;
  // Hooks may destroy more; go on until nothing is left.
  for (int round = 0;
       round < 100 && (!destroyQueue_.empty() || !pendingFree_.empty() || !pendingComponents_.empty());
       ++round) {
    // With the queues emptied into locals, whatever a hook destroys lands in the next round
    // instead of changing the vectors being walked.
    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    std::vector<Behaviour*> loose;
    loose.swap(pendingFree_);
    std::vector<Component*> looseComponents;
    looseComponents.swap(pendingComponents_);

    std::vector<GameObject*> doomed;
    for (GameObject* root : roots)
      if (root) CollectTree(*root, doomed);
    std::vector<Behaviour*> behaviours = loose;
    for (GameObject* o : doomed)
      for (auto& c : o->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    for (Behaviour* b : behaviours) {
      if (b->activeAndEnabled_) {
        b->activeAndEnabled_ = false;
        Guard(*b, "OnDisable", [b] { b->OnDisable(); });
      }
    }
    // No sequence can start on a behaviour being destroyed, and calls to one are dropped when
    // due, so its sequences and calls can all end before any OnDestroy runs.
    scheduler_->ForgetAll(behaviours);
    // A behaviour whose object was never active had no OnCreate, so it gets no OnDestroy either.
    for (Behaviour* b : behaviours)
      if (b->created_) Guard(*b, "OnDestroy", [b] { b->OnDestroy(); });
    auto isPending = [](Behaviour* b) { return b->IsDestroyPending(); };
    // The lists hold plain pointers, so they are purged before the memory behind them is released.
    for (auto* list : {&fixedList_, &updateList_, &afterList_, &guiList_}) std::erase_if(*list, isPending);
    std::erase_if(startQueue_, isPending);
    // Free loose components, then whole trees.
    for (Behaviour* b : loose) looseComponents.push_back(b);
    for (Component* c : looseComponents) {
      GameObject& owner = *c->gameObject_;
      std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      ++owner.componentsVersion_;
      if (owner.scene_) owner.scene_->ContentsChanged();
    }
    // A surviving parent must drop the root from its children, or it would keep a pointer to a
    // freed transform.
    for (GameObject* root : roots) {
      if (!root) continue;
      if (Transform* parent = root->transform_->parent_; parent && !parent->GetGameObject().destroyPending_)
        std::erase(parent->children_, root->transform_);
    }
    // Only this round's trees are freed: an object that a hook above destroyed is already marked
    // but has had no hooks of its own yet, and is in the queue for the next round.
    std::sort(doomed.begin(), doomed.end());
    auto freedNow = [&doomed](const std::unique_ptr<GameObject>& o) {
      return std::binary_search(doomed.begin(), doomed.end(), o.get());
    };
    std::vector<Scene*> scenes{active_.get(), kept_.get()};
    for (Scene* s : scenes)
      if (std::erase_if(s->objects_, freedNow)) s->ContentsChanged();
  }
}

void Runtime::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform_->Root();
  if (root != object->transform_)
    Log::Warning("Runtime", "only roots are kept across loads; keeping the root of " + object->Path());
  MoveToScene(root->GetGameObject(), *kept_);
}

// Ownership moves from one scene's list to the other's while the objects stay at the same address,
// so existing pointers to them remain good.
void Runtime::MoveToScene(GameObject& root, Scene& scene) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* o : tree) {
    Scene* from = o->scene_;
    // No ownership changes here: the object is already in the target scene, or has no scene to be
    // taken from.
    if (from == &scene || !from) {
      o->scene_ = &scene;
      scene.ContentsChanged();
      continue;
    }
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (it == from->objects_.end()) continue;
    scene.objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    from->ContentsChanged();
    scene.ContentsChanged();
    o->scene_ = &scene;
  }
}

// ---------------------------------------------------------------- time and random for game code

namespace Time {
float DeltaTime() { return Runtime::Get().Time().deltaTime; }
float UnscaledDeltaTime() { return Runtime::Get().Time().unscaledDeltaTime; }
float FixedDeltaTime() { return Runtime::Get().Time().fixedDeltaTime; }
float TimeScale() { return Runtime::Get().Time().timeScale; }
// A negative scale becomes 0. The current frame's deltaTime is already worked out, so the new
// scale shows in it from the next frame on.
void SetTimeScale(float scale) { Runtime::Get().Time().timeScale = std::max(0.0f, scale); }
double GameTime() { return Runtime::Get().Time().time; }
double UnscaledTime() { return Runtime::Get().Time().unscaledTime; }
double Realtime() { return Runtime::Get().Time().realtime; }
uint64_t FrameCount() { return Runtime::Get().Time().frameCount; }
}  // namespace Time

namespace Rng {
// One generator per runtime, seeded from the options; any extra draw shifts the results of all
// later ones.
Random& Generator() { return *Runtime::Get().random_; }
int Range(int minInclusive, int maxExclusive) { return Generator().Range(minInclusive, maxExclusive); }
float Range(float minInclusive, float maxInclusive) { return Generator().Range(minInclusive, maxInclusive); }
}  // namespace Rng

namespace {
// The clock as a described class, so that data and the console reach it as "static Time".
struct TimeStatics {
  static float GetTimeScale() { return Time::TimeScale(); }
  static void SetTimeScale(float v) { Time::SetTimeScale(v); }
  static float GetDeltaTime() { return Time::DeltaTime(); }
  static float GetUnscaledDeltaTime() { return Time::UnscaledDeltaTime(); }
  // Narrowed to float, which grows coarse in long runs: from 262144 s on, neighbouring values are
  // 1/32 s apart.
  static float GetGameTime() { return float(Time::GameTime()); }
  static float GetRealtime() { return float(Time::Realtime()); }
  static int GetFrameCount() { return int(Time::FrameCount()); }
  static float GetFixedDeltaTime() { return Time::FixedDeltaTime(); }
  static void Describe(ClassInfo<TimeStatics>& c) {
    // Only timeScale is given a setter, and that goes through Time::SetTimeScale, so the limit at
    // 0 holds for data and the console too.
    c.StaticProperty("timeScale", &GetTimeScale, &SetTimeScale)
        .StaticProperty("deltaTime", &GetDeltaTime)
        .StaticProperty("unscaledDeltaTime", &GetUnscaledDeltaTime)
        .StaticProperty("time", &GetGameTime)
        .StaticProperty("realtimeSinceStartup", &GetRealtime)
        .StaticProperty("frameCount", &GetFrameCount)
        .StaticProperty("fixedDeltaTime", &GetFixedDeltaTime);
  }
};
}  // namespace
REGISTER_CLASS_AS(TimeStatics, "Time");
