// The tween system: starting values, progress per frame in scaled or unscaled time, loops, chains,
// completion callbacks and kills. Makers and handles are in tween_makers.cpp.
#include "platform/tween_system.h"

#include <algorithm>
#include <cmath>

#include "platform/tween.h"
#include "platform/ui.h"

// Moves tweens and chains forward once per frame. Start only queues them; Advance then steps the
// running tweens, lets each chain look at its current step and start the next, and finally sweeps
// out what is done. Tweens and chains draw ids from one counter and live in separate heap objects,
// so references to them survive when a callback starts more. Ending something only sets its done
// flag; removal waits for the sweep at the end of Advance, which keeps the index loops valid.
struct TweenSystem::Running {
  uint64_t id = 0;
  uint64_t chainId = 0;  // 0: standalone
  TweenSpec settings;
  bool begun = false;
  bool done = false;
  float leftover = 0;  // unused fraction of the frame it ended in
  double elapsed = 0;  // seconds since it started, delay included (double: long loops stay exact)
  // Filled by Begin according to the kind; toRot is the target angles as a quaternion, so it too
  // is unset until Begin has run.
  Vec3 fromVec;
  Quat fromRot, toRot;
  float fromValue = 0;
};

// Holds only non-empty steps without endless loops, as Start arranges. Its tweens sit in running_
// and point back through chainId; current lists their ids.
struct TweenSystem::Chain {
  uint64_t id = 0;
  std::vector<std::vector<TweenSpec>> steps;
  std::function<void()> onComplete;
  Ref<Behaviour> owner;
  size_t next = 0;                // the step to start next
  std::vector<uint64_t> current;  // running tweens of the current step
  bool done = false;
};

namespace {
// Tells an owner that was never given from one that has been destroyed: Get() is null for both,
// but only the first has an empty id.
bool HasRef(const Ref<Behaviour>& r) { return r.Id() != ObjectId{}; }

bool UsesTransform(TweenSpec::Kind k) {
  using K = TweenSpec::Kind;
  return k == K::Scale || k == K::ScaleAxis || k == K::Move || k == K::LocalMove || k == K::LocalMoveAxis ||
         k == K::Rotate || k == K::LocalRotate;
}

// Null for Value, Call and Wait, so killing or querying by object does not find those kinds.
const GameObject* TargetOf(const TweenSpec& s) {
  if (UsesTransform(s.kind)) {
    Transform* t = s.transform.Get();
    return t ? &t->GetGameObject() : nullptr;
  }
  if (s.kind == TweenSpec::Kind::Fade) {
    Graphic* g = s.graphic.Get();
    return g ? &g->GetGameObject() : nullptr;
  }
  return nullptr;
}

// The target (and the owner, when one was given) still exist.
bool Alive(const TweenSpec& s) {
  if (HasRef(s.owner) && !s.owner.Get()) return false;
  if (UsesTransform(s.kind)) return s.transform.Get() != nullptr;
  if (s.kind == TweenSpec::Kind::Fade) return s.graphic.Get() != nullptr;
  return true;
}

// Returns a reference into v, so the same helper serves for reading and writing the component.
float& AxisOf(Vec3& v, TweenAxis axis) {
  return axis == TweenAxis::X ? v.x : axis == TweenAxis::Y ? v.y : v.z;
}

}  // namespace

// ---------------------------------------------------------------- the system

TweenSystem::TweenSystem(Runtime&) {}
// Defined here because destroying the unique_ptrs needs the full Running and Chain types.
TweenSystem::~TweenSystem() = default;

// Every tween enters through here, so Step can rely on a finite duration and delay of at least 0,
// and on loops being -1 or positive. A duration of -2 or NaN becomes 0, and loops of 0 or -3
// become 1.
TweenSystem::Running& TweenSystem::Add(TweenSpec settings, uint64_t chainId) {
  auto r = std::make_unique<Running>();
  r->id = nextId_++;
  r->chainId = chainId;
  if (!std::isfinite(settings.duration) || settings.duration < 0) settings.duration = 0;
  if (!std::isfinite(settings.delay) || settings.delay < 0) settings.delay = 0;
  if (settings.loops == 0 || settings.loops < -1) settings.loops = 1;
  r->settings = std::move(settings);
  running_.push_back(std::move(r));
  return *running_.back();
}

TweenHandle TweenSystem::Start(TweenSpec settings) { return TweenHandle(Add(std::move(settings), 0).id); }

TweenHandle TweenSystem::Start(TweenChain chain) {
  auto c = std::make_unique<Chain>();
  c->id = nextId_++;
  c->onComplete = std::move(chain.onComplete_);
  c->owner = chain.owner_;
  for (auto& step : chain.steps_) {
    for (TweenSpec& s : step)
      if (s.loops == -1) {
        Log::Warning("Tween", "an endless tween inside a chain runs once");
        s.loops = 1;
      }
    // Empty steps are dropped. A chain left with none still gets a handle, and its callback runs
    // on the next Advance.
    if (!step.empty()) c->steps.push_back(std::move(step));
  }
  // Taken before the move below, which leaves c null.
  Chain& ref = *c;
  chains_.push_back(std::move(c));
  // The first step starts now and advances with this frame's update, as a single tween would.
  if (!ref.steps.empty()) {
    for (TweenSpec& s : ref.steps[0]) ref.current.push_back(Add(s, ref.id).id);
    ref.next = 1;
  }
  return TweenHandle(ref.id);
}

TweenSystem::Running* TweenSystem::FindRunning(uint64_t id) const {
  for (const auto& r : running_)
    if (r->id == id) return r.get();
  return nullptr;
}
TweenSystem::Chain* TweenSystem::FindChain(uint64_t id) const {
  for (const auto& c : chains_)
    if (c->id == id) return c.get();
  return nullptr;
}

// Reads the start value from the live object. It dereferences the target without a test, so
// callers check Alive first.
void TweenSystem::Begin(Running& r) {
  r.begun = true;
  const TweenSpec& s = r.settings;
  Transform* t = s.transform.Get();
  using K = TweenSpec::Kind;
  switch (s.kind) {
    case K::Scale:
      r.fromVec = t->LocalScale();
      break;
    case K::ScaleAxis:
      r.fromValue = AxisOf(r.fromVec = t->LocalScale(), s.axis);
      break;
    case K::Move:
      r.fromVec = t->Position();
      break;
    case K::LocalMove:
      r.fromVec = t->LocalPosition();
      break;
    case K::LocalMoveAxis:
      r.fromValue = AxisOf(r.fromVec = t->LocalPosition(), s.axis);
      break;
    case K::Rotate:
      r.fromRot = t->Rotation();
      r.toRot = Quat::FromEulerDegrees(s.to);
      break;
    case K::LocalRotate:
      r.fromRot = t->LocalRotation();
      r.toRot = Quat::FromEulerDegrees(s.to);
      break;
    case K::Fade:
      r.fromValue = s.graphic->Opacity();
      break;
    case K::Value:
      r.fromValue = s.fromValue;
      break;
    case K::Call:
    case K::Wait:
      break;
  }
}

// Writes the value for eased fraction e, where 0 is the start and 1 the target. It needs a live
// target and an earlier Begin.
void TweenSystem::Apply(Running& r, float e) {
  const TweenSpec& s = r.settings;
  Transform* t = s.transform.Get();
  using K = TweenSpec::Kind;
  switch (s.kind) {
    case K::Scale:
      t->SetLocalScale(Lerp(r.fromVec, s.to, e));
      break;
    case K::ScaleAxis: {
      // The vector is read afresh so that changes others made to the other two axes are kept.
      Vec3 v = t->LocalScale();
      AxisOf(v, s.axis) = Lerp(r.fromValue, s.toValue, e);
      t->SetLocalScale(v);
      break;
    }
    case K::Move:
      t->SetPosition(Lerp(r.fromVec, s.to, e));
      break;
    case K::LocalMove:
      t->SetLocalPosition(Lerp(r.fromVec, s.to, e));
      break;
    case K::LocalMoveAxis: {
      Vec3 v = t->LocalPosition();
      AxisOf(v, s.axis) = Lerp(r.fromValue, s.toValue, e);
      t->SetLocalPosition(v);
      break;
    }
    case K::Rotate:
      t->SetRotation(Slerp(r.fromRot, r.toRot, e));
      break;
    case K::LocalRotate:
      t->SetLocalRotation(Slerp(r.fromRot, r.toRot, e));
      break;
    case K::Fade:
      s.graphic->SetOpacity(Lerp(r.fromValue, s.toValue, e));
      break;
    case K::Value:
      if (s.setter) s.setter(Lerp(r.fromValue, s.toValue, e));
      break;
    case K::Call:
    case K::Wait:
      break;
  }
}

// With an owner set, the callback runs only while that owner exists. Without one, exceptions are
// caught here so that a failing callback cannot cut Advance short and leave the other tweens
// unmoved.
void TweenSystem::RunCallback(const std::function<void()>& fn, const Ref<Behaviour>& owner, bool hasOwner) {
  if (!fn) return;
  if (hasOwner) {
    if (Behaviour* b = owner.Get()) Runtime::Get().Guard(*b, "tween completion", fn);
    return;
  }
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("Tween", std::string("a completion callback failed: ") + e.what());
  } catch (...) {
    Log::Error("Tween", "a completion callback failed");
  }
}

float TweenSystem::Step(Running& r, float scaledDt, float unscaledDt) {
  const TweenSpec& s = r.settings;
  if (!Alive(s)) {
    // Ends quietly, without its callback; a chain goes on with its next step.
    r.done = true;
    // Keeps this tween from reducing the time its chain hands to the next step, which goes by the
    // smallest leftover.
    r.leftover = 1;
    return -1;
  }
  // Runs on the first update even if a delay is pending, so the start value is the one from before
  // the delay.
  if (!r.begun) Begin(r);
  float dt = s.unscaled ? unscaledDt : scaledDt;
  r.elapsed += dt;
  double active = r.elapsed - s.delay;
  if (active < 0) return -1;
  bool backAndForth = s.loopType == LoopType::BackAndForth;
  // A cycle there and back takes twice the duration: 1 second with 3 loops lasts 6.
  double cycle = double(s.duration) * (backAndForth ? 2.0 : 1.0);
  bool endless = s.loops < 0;
  // Frame times sum with rounding; a hair short of the end counts as the end.
  constexpr double kEndSlack = 1e-5;
  // The zero-length test comes first: it ends even an endless tween at once and keeps the
  // divisions below from dividing by zero.
  if (cycle <= 0 || (!endless && active + kEndSlack >= cycle * s.loops)) {
    // A finite there-and-back tween ends at its start value; one of zero duration goes to the
    // target instead.
    Apply(r, backAndForth && cycle > 0 ? 0.0f : 1.0f);
    double over = cycle <= 0 ? active : std::max(0.0, active - cycle * s.loops);
    r.done = true;
    // A 1 second tween that reaches 1.1 in a frame of 0.2 is 0.1 over, so half the frame is left.
    // With no frame time the whole fraction passes on.
    r.leftover = dt > 0 ? Clamp01(float(over / dt)) : 1;
    // done is already set, so a callback that kills this tween with complete does not run itself
    // again.
    RunCallback(s.onComplete, s.owner, HasRef(s.owner));
    return r.leftover;
  }
  double cycles = active / cycle;
  // With duration 2 there and back, active time 7 is 1.75 cycles: 0.75 * 4 / 2 = 1.5, which the
  // next line folds to 0.5 on the return.
  float p = float((cycles - std::floor(cycles)) * cycle / s.duration);
  if (p > 1) p = 2 - p;  // the way back
  Apply(r, EaseValue(s.ease, p));
  return -1;
}

// The done test keeps the callback from running twice, and a tween whose target is gone ends
// without it.
void TweenSystem::Complete(Running& r) {
  if (r.done) return;
  r.done = true;
  if (!Alive(r.settings)) return;
  // Needed even for a jump to the end, since rotations get their target quaternion in Begin.
  if (!r.begun) Begin(r);
  bool back =
      r.settings.loopType == LoopType::BackAndForth && r.settings.loops > 0 && r.settings.duration > 0;
  // Matches the end of Step: finite there-and-back tweens land on the start value. An endless one
  // has no last cycle and lands on the target.
  Apply(r, back ? 0.0f : 1.0f);
  RunCallback(r.settings.onComplete, r.settings.owner, HasRef(r.settings.owner));
}

void TweenSystem::StartStep(Chain& c, float fraction, float scaledDt, float unscaledDt) {
  c.current.clear();
  const std::vector<TweenSpec>& step = c.steps[c.next++];
  // The whole step is added before any of it is advanced. The loop below walks a copy of the ids,
  // because a callback may complete this chain and clear current.
  for (const TweenSpec& s : step) c.current.push_back(Add(s, c.id).id);
  // The new step gets the part of the frame that the previous one did not use.
  for (uint64_t id : std::vector<uint64_t>(c.current))
    if (Running* r = FindRunning(id); r && !r->done) {
      float f = Step(*r, scaledDt * fraction, unscaledDt * fraction);
      // Step's result is relative to the shortened frame. If half the frame was handed over and
      // half of that is left, 0.25 of the whole frame remains.
      if (f >= 0) r->leftover = f * fraction;
    }
}

// Expects this frame's tweens to have been stepped already; it only reads their results. The loop
// goes on while steps end within the frame, so several short steps can pass in one update.
void TweenSystem::AdvanceChain(Chain& c, float scaledDt, float unscaledDt) {
  if (HasRef(c.owner) && !c.owner.Get()) {
    c.done = true;
    for (uint64_t id : c.current)
      if (Running* r = FindRunning(id)) r->done = true;
    return;
  }
  while (!c.done) {
    float fraction = 1;
    for (uint64_t id : c.current) {
      Running* r = FindRunning(id);
      if (r && !r->done) return;  // the step is still running
      // The tween that ended last decides: leftovers of 0.75 and 0.25 give the next step 0.25 of
      // the frame.
      if (r) fraction = std::min(fraction, r->leftover);
    }
    if (c.next >= c.steps.size()) {
      c.done = true;
      RunCallback(c.onComplete, c.owner, HasRef(c.owner));
      return;
    }
    StartStep(c, fraction, scaledDt, unscaledDt);
  }
}

// Finishes the running step, then adds and completes each remaining one in order, so every step
// begins from the values the previous one ended on and its callbacks run in sequence.
void TweenSystem::CompleteChain(Chain& c) {
  if (c.done) return;
  for (uint64_t id : c.current)
    if (Running* r = FindRunning(id)) Complete(*r);
  while (c.next < c.steps.size()) {
    c.current.clear();
    for (const TweenSpec& s : c.steps[c.next++]) Complete(Add(s, c.id));
  }
  c.done = true;
  RunCallback(c.onComplete, c.owner, HasRef(c.owner));
}

// The argument is not used, because each tween chooses between the two time bases read here.
void TweenSystem::Animate(float) { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

void TweenSystem::Advance(float scaledDt, float unscaledDt) {
  // Tweens started by callbacks during this pass begin with the next frame.
  size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    Running& r = *running_[i];
    if (r.done) continue;
    if (r.chainId && !FindChain(r.chainId)) continue;
    Step(r, scaledDt, unscaledDt);
  }
  // Chains come after all tweens, so they see which steps ended in this frame. Tweens they start
  // are advanced by StartStep, not by the loop above.
  size_t chainCount = chains_.size();
  for (size_t i = 0; i < chainCount; ++i)
    if (!chains_[i]->done) AdvanceChain(*chains_[i], scaledDt, unscaledDt);
  // Chains go first: the tween sweep asks whether a chain still exists, so the steps of a finished
  // chain leave in the same pass.
  std::erase_if(chains_, [](const std::unique_ptr<Chain>& c) { return c->done; });
  std::erase_if(running_, [this](const std::unique_ptr<Running>& r) {
    // Finished chain steps stay until their chain has seen them.
    return r->done && (!r->chainId || !FindChain(r->chainId));
  });
}

bool TweenSystem::IsActive(uint64_t id) const {
  if (Running* r = FindRunning(id)) return !r->done;
  if (Chain* c = FindChain(id)) return !c->done;
  return false;
}

// The id may belong to a tween or a chain. Without complete, no callback runs.
void TweenSystem::Kill(uint64_t id, bool complete) {
  if (Running* r = FindRunning(id)) {
    if (complete) Complete(*r);
    r->done = true;
    return;
  }
  if (Chain* c = FindChain(id)) {
    if (complete) CompleteChain(*c);
    c->done = true;
    for (uint64_t cur : c->current)
      if (Running* r = FindRunning(cur)) r->done = true;
  }
}

// A chain ends as a whole if its running step or a later one touches the target, even when other
// steps animate other objects, and it counts once.
int TweenSystem::KillTarget(const GameObject& target, bool complete) {
  int killed = 0;
  // Callbacks of completed tweens may start others: walk by index.
  for (size_t i = 0; i < chains_.size(); ++i) {
    Chain* c = chains_[i].get();
    if (c->done) continue;
    bool hits = false;
    for (uint64_t id : c->current)
      if (Running* r = FindRunning(id); r && !r->done && TargetOf(r->settings) == &target) hits = true;
    for (size_t s = c->next; s < c->steps.size() && !hits; ++s)
      for (const TweenSpec& settings : c->steps[s]) hits = hits || TargetOf(settings) == &target;
    if (hits) {
      Kill(c->id, complete);
      ++killed;
    }
  }
  for (size_t i = 0; i < running_.size(); ++i) {
    Running* r = running_[i].get();
    // Chain tweens are skipped because the loop above has dealt with their chains.
    if (!r->done && !r->chainId && TargetOf(r->settings) == &target) {
      Kill(r->id, complete);
      ++killed;
    }
  }
  return killed;
}

// Chain steps still to come count as well, in line with KillTarget.
bool TweenSystem::IsTweening(const GameObject& target) const {
  for (const auto& r : running_)
    if (!r->done && TargetOf(r->settings) == &target) return true;
  for (const auto& c : chains_) {
    if (c->done) continue;
    for (size_t s = c->next; s < c->steps.size(); ++s)
      for (const TweenSpec& settings : c->steps[s])
        if (TargetOf(settings) == &target) return true;
  }
  return false;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  // Tweens of a chain are left out, so a chain running three at once adds 1.
  for (const auto& r : running_) n += !r->done && !r->chainId;
  for (const auto& c : chains_) n += !c->done;
  return n;
}

REGISTER_SYSTEM(TweenSystem);
