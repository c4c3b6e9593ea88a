/*
 * Plays one controller's state machine: it holds parameter values, picks transitions, moves one or
 * two playheads through their clips and reports events, root motion, curves and poses. Setters
 * only store values; Update acts on them. Update tries a transition, advances the playheads,
 * samples the pose if asked, refreshes curves and last hands a finished blend over to its target.
 * While a blend runs, no other transition is tried. The settled_ flag spares repeated condition
 * tests when nothing they depend on has changed.
 */
#include "platform/anim/animation_machine.h"

#include <cmath>

#include "platform/base/log.h"

namespace {
constexpr const char* kTag = "Animation";
}

// The controller must not be null, since Reset reads it at once. Sharing ownership keeps the
// definition alive as long as the machine.
AnimationMachine::AnimationMachine(std::shared_ptr<const ControllerDef> controller)
    : def_(std::move(controller)) {
  Reset();
}

// Returns to the default state and default parameter values. The playback speed is left as it was.
void AnimationMachine::Reset() {
  // values_ runs parallel to def_->parameters, so a slot from Slot indexes both.
  values_.clear();
  for (const ParameterDef& p : def_->parameters) values_.push_back(p.defaultValue);
  curveValues_.assign(def_->curveIds.size(), 0.0f);
  // Curves read as 0 until the first update, rather than being sampled from the fresh playhead.
  curvesStale_ = false;
  current_ = Playhead{def_->defaultState};
  next_ = Playhead{};
  blending_ = false;
  blendElapsed_ = blendSeconds_ = 0;
  settled_ = false;
}

// --- Parameters ---------------------------------------------------------------------------

int AnimationMachine::Slot(NameId id, ParameterType type, bool triggerAsBool) const {
  const std::vector<ParameterDef>& params = def_->parameters;
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].id == id) {
      // A parameter of the wrong type gives -1, just like an unknown one. With triggerAsBool, a
      // trigger may also be read as a bool, which only the getters ask for.
      bool fits = params[i].type == type ||
                  (triggerAsBool && type == ParameterType::Bool && params[i].type == ParameterType::Trigger);
      return fits ? static_cast<int>(i) : -1;
    }
  return -1;
}

int AnimationMachine::Slot(std::string_view name, ParameterType type, bool triggerAsBool) const {
  int slot = Slot(NameId::Of(name), type, triggerAsBool);
  // Names are checked too: another name with the same hash must not reach this parameter.
  return slot >= 0 && def_->parameters[slot].name == name ? slot : -1;
}

int AnimationMachine::Slot(AnimatorParameter& p, ParameterType type) const {
  // The slot is looked up again only when the parameter meets another controller definition.
  // Machines that share a definition share the cached slot too, because slots depend on the
  // definition alone.
  if (p.controller != def_.get()) {
    p.controller = def_.get();
    p.slot = Slot(p.id, type);
  }
  return p.slot;
}

bool AnimationMachine::WriteFloat(int slot, float value) {
  // NaN and infinity are refused and the old value stays, so a false result from SetFloat can mean
  // a bad value as well as an unknown parameter.
  if (slot < 0 || !std::isfinite(value)) return false;
  // The comparison must come before the store. Writing the same value again leaves a settled
  // machine settled.
  Unsettle(values_[slot].floatValue != value);
  values_[slot].floatValue = value;
  return true;
}

// Unlike WriteFloat, this does not check the slot; callers must pass one that is not negative.
// Triggers are stored in boolValue as well.
void AnimationMachine::WriteBool(int slot, bool value) {
  Unsettle(values_[slot].boolValue != value);
  values_[slot].boolValue = value;
}

// The caller checks the slot here too.
void AnimationMachine::WriteInt(int slot, int value) {
  Unsettle(values_[slot].intValue != value);
  values_[slot].intValue = value;
}

std::optional<bool> AnimationMachine::ReadBool(int slot) const {
  if (slot < 0) return std::nullopt;
  return values_[slot].boolValue;
}

bool AnimationMachine::SetBool(NameId id, bool value) {
  int slot = Slot(id, ParameterType::Bool);
  if (slot >= 0) WriteBool(slot, value);
  return slot >= 0;
}
bool AnimationMachine::SetBool(std::string_view name, bool value) {
  int slot = Slot(name, ParameterType::Bool);
  if (slot >= 0) WriteBool(slot, value);
  return slot >= 0;
}
bool AnimationMachine::SetBool(AnimatorParameter& parameter, bool value) {
  int slot = Slot(parameter, ParameterType::Bool);
  if (slot >= 0) WriteBool(slot, value);
  return slot >= 0;
}
bool AnimationMachine::SetFloat(AnimatorParameter& parameter, float value) {
  return WriteFloat(Slot(parameter, ParameterType::Float), value);
}
bool AnimationMachine::SetInt(NameId id, int value) {
  int slot = Slot(id, ParameterType::Int);
  if (slot >= 0) WriteInt(slot, value);
  return slot >= 0;
}
bool AnimationMachine::SetInt(std::string_view name, int value) {
  int slot = Slot(name, ParameterType::Int);
  if (slot >= 0) WriteInt(slot, value);
  return slot >= 0;
}
bool AnimationMachine::SetFloat(NameId id, float value) {
  return WriteFloat(Slot(id, ParameterType::Float), value);
}
bool AnimationMachine::SetFloat(std::string_view name, float value) {
  return WriteFloat(Slot(name, ParameterType::Float), value);
}
// The trigger stays set until a transition that tests it starts, or until ResetTrigger or Reset.
// One set during a blend therefore waits for the blend to end.
bool AnimationMachine::SetTrigger(NameId id) {
  int slot = Slot(id, ParameterType::Trigger);
  if (slot >= 0) WriteBool(slot, true);
  return slot >= 0;
}
bool AnimationMachine::SetTrigger(std::string_view name) {
  int slot = Slot(name, ParameterType::Trigger);
  if (slot >= 0) WriteBool(slot, true);
  return slot >= 0;
}
bool AnimationMachine::ResetTrigger(NameId id) {
  int slot = Slot(id, ParameterType::Trigger);
  if (slot >= 0) WriteBool(slot, false);
  return slot >= 0;
}
bool AnimationMachine::ResetTrigger(std::string_view name) {
  int slot = Slot(name, ParameterType::Trigger);
  if (slot >= 0) WriteBool(slot, false);
  return slot >= 0;
}

// Also answers for a trigger, telling whether it is still waiting to be used.
std::optional<bool> AnimationMachine::GetBool(NameId id) const {
  return ReadBool(Slot(id, ParameterType::Bool, true));
}
std::optional<bool> AnimationMachine::GetBool(std::string_view name) const {
  return ReadBool(Slot(name, ParameterType::Bool, true));
}
std::optional<int> AnimationMachine::GetInt(NameId id) const {
  int slot = Slot(id, ParameterType::Int);
  if (slot < 0) return std::nullopt;
  return values_[slot].intValue;
}
std::optional<int> AnimationMachine::GetInt(std::string_view name) const {
  int slot = Slot(name, ParameterType::Int);
  if (slot < 0) return std::nullopt;
  return values_[slot].intValue;
}
std::optional<float> AnimationMachine::GetFloat(NameId id) const {
  int slot = Slot(id, ParameterType::Float);
  if (slot < 0) return std::nullopt;
  return values_[slot].floatValue;
}
std::optional<float> AnimationMachine::GetFloat(std::string_view name) const {
  int slot = Slot(name, ParameterType::Float);
  if (slot < 0) return std::nullopt;
  return values_[slot].floatValue;
}

std::optional<ParameterType> AnimationMachine::TypeOf(NameId id) const {
  int index = def_->FindParameter(id);
  if (index < 0) return std::nullopt;
  return def_->parameters[index].type;
}

// Brings the undriven curves up to date on the first read after an update, then answers from the
// stored values until the next one.
std::optional<float> AnimationMachine::CurveValue(NameId id) const {
  int index = def_->FindCurve(id);
  if (index < 0) return std::nullopt;
  if (curvesStale_) {
    // After an update the blend weight reads as it did in it (a finished blend has handed over to
    // its target, which then counts alone, as at full weight).
    float nextWeight = blending_ ? Clamp01(blendElapsed_ / blendSeconds_) : 0.0f;
    // Curves that drive a parameter are skipped, as UpdateCurves has already stored their values.
    for (size_t i = 0; i < curveValues_.size(); ++i)
      if (def_->curveParameter[i] < 0) curveValues_[i] = CurveAt(i, nextWeight);
    curvesStale_ = false;
  }
  return curveValues_[index];
}

std::string_view AnimationMachine::CurrentStateName() const { return def_->states[current_.state].name; }

std::string_view AnimationMachine::NextStateName() const {
  // next_ keeps its old content after a blend, so blending_ decides whether it means anything.
  return blending_ ? std::string_view(def_->states[next_.state].name) : std::string_view();
}

// --- Transitions --------------------------------------------------------------------------

bool AnimationMachine::ConditionsHold(const TransitionDef& t) const {
  // All conditions must hold. A transition without conditions passes, so one with an exit time
  // then depends on that time alone.
  for (const Condition& c : t.conditions) {
    const ParameterValue& v = values_[c.parameter];
    bool isInt = def_->parameters[c.parameter].type == ParameterType::Int;
    // Greater and Less serve both number types, with ints compared as floats. Both are strict: a
    // value equal to the threshold satisfies neither.
    float number = isInt ? static_cast<float>(v.intValue) : v.floatValue;
    bool holds = false;
    switch (c.kind) {
      case ConditionKind::BoolEquals:
        holds = v.boolValue == c.boolValue;
        break;
      case ConditionKind::IntEquals:
        holds = v.intValue == c.intValue;
        break;
      case ConditionKind::Greater:
        holds = number > c.threshold;
        break;
      case ConditionKind::Less:
        holds = number < c.threshold;
        break;
      case ConditionKind::Trigger:
        holds = v.boolValue;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// A one-shot state may leave at any update once past its exit time; a looping state only in
// the update right after its time crosses the exit point of a pass (exit time 0.9: at 0.9,
// 1.9, 2.9, ...), so that a condition met mid-pass waits for the next crossing.
bool AnimationMachine::ExitTimeReached(const TransitionDef& t) const {
  // Both times date from the last Advance, since transitions are tried before the playheads move
  // in an update.
  float prev = current_.prevNormalized, now = current_.normalized, exit = t.exitTime;
  if (now < exit) return false;
  if (!def_->states[current_.state].loop || prev < exit) return true;
  float fraction = exit - std::floor(exit);
  // Counts exit points passed before and after the step. With exit 0.9, going from 1.85 to 1.95
  // gives floor(1.05) = 1 against floor(0.95) = 0, so it is reached; from 1.2 to 1.5 both give 0.
  return std::floor(now - fraction) > std::floor(prev - fraction);
}

void AnimationMachine::StartTransition(const TransitionDef& t) {
  settled_ = false;
  // Only the triggers of the transition taken are used up, and only now that all its conditions
  // have held. Clearing them during the test would lose a trigger whenever another condition
  // failed.
  for (const Condition& c : t.conditions)
    if (c.kind == ConditionKind::Trigger) values_[c.parameter].boolValue = false;
  Playhead fresh{t.to};
  // Without a blend the state switches at once and is advanced in this same update. Leaving here
  // also keeps blendSeconds_ above zero whenever blending_ is set, which the weight divisions rely
  // on.
  if (t.blendSeconds <= 0) {
    current_ = fresh;
    return;
  }
  next_ = fresh;
  blending_ = true;
  blendElapsed_ = 0;
  blendSeconds_ = t.blendSeconds;
}

void AnimationMachine::TryStartTransition() {
  // Conditions alone give the answer they gave last time until a parameter or the state changes.
  if (settled_ && !def_->timedStates[current_.state]) return;
  settled_ = true;  // StartTransition unsettles it again
  // Any-state transitions are tried before the state's own, and the first match in list order
  // wins, so reordering either list changes behaviour.
  for (int index : def_->anyStateTransitions) {
    const TransitionDef& t = def_->transitions[index];
    // Without this test, an any-state transition whose condition stays true would restart its own
    // target again and again.
    if (t.to == current_.state && !t.canTransitionToSelf) continue;
    if ((!t.hasExitTime || ExitTimeReached(t)) && ConditionsHold(t)) return StartTransition(t);
  }
  for (int index : def_->states[current_.state].transitions) {
    const TransitionDef& t = def_->transitions[index];
    if ((!t.hasExitTime || ExitTimeReached(t)) && ConditionsHold(t)) return StartTransition(t);
  }
}

// --- Playback -----------------------------------------------------------------------------

// Events whose time lies in [from, to) on the state's clip timeline. For a looping state the
// range may run past the clip's end: each pass is walked in turn, and an event at the very end
// of a looping clip is the same instant as its start.
void AnimationMachine::CollectEvents(const Playhead& p, float from, float to, bool loop,
                                     AnimationFrame& out) {
  const Clip& clip = *def_->states[p.state].clip;
  // Written as a negation so that NaN ends here as well as an empty or backward range. The
  // half-open range lets an event on the border between two updates fire once, in the later one.
  if (clip.events.empty() || !(to > from)) return;
  auto push = [&](const ClipEvent& e) {
    if (out.events.size() < kMaxEventsPerUpdate) {
      out.events.push_back({&e, p.state});
    } else if (!warnedDroppedEvents_) {
      // The warning is given once per machine; Reset does not bring it back.
      warnedDroppedEvents_ = true;
      Log::Warning(kTag, "controller " + def_->name + ": more than " + std::to_string(kMaxEventsPerUpdate) +
                             " events in one update; the rest are dropped");
    }
  };
  const float d = clip.duration;
  if (!loop) {
    // An event at the very end fires in the update that reaches the end, so that an exit-time
    // transition leaving right there cannot skip it.
    for (const ClipEvent& e : clip.events)
      if (e.time < d ? (e.time >= from && e.time < to) : (from < d && to >= d)) push(e);
    return;
  }
  // For a clip of length 1, a range from 0.9 to 2.3 is walked as [0.9, 1), [0, 1) and [0, 0.3).
  float lo = from, remaining = to;
  // The event limit also ends the walk, so a huge step does not go through every pass.
  while (out.events.size() < kMaxEventsPerUpdate) {
    float hi = std::min(remaining, d);
    for (const ClipEvent& e : clip.events)  // end-of-clip events first: they sit at 0
      if (e.time >= d && lo <= 0 && hi > 0) push(e);
    for (const ClipEvent& e : clip.events)
      if (e.time < d && e.time >= lo && e.time < hi) push(e);
    // A range that ends exactly at the clip's end stops here. The playhead wraps to 0, and the
    // next update fires the end-of-clip events.
    if (remaining <= d) break;
    remaining -= d;
    lo = 0;
  }
}

// Moves one playhead and adds its weighted share of root motion to out and turn_, so Update must
// clear both before the first call.
void AnimationMachine::Advance(Playhead& p, float step, float weight, AnimationFrame& out) {
  const StateDef& state = def_->states[p.state];
  const Clip& clip = *state.clip;
  const float d = clip.duration;
  float clipStep = step * state.speed;
  float from = p.time, to = from + clipStep;
  // Needs the unwrapped range, so it runs before p.time changes.
  CollectEvents(p, from, to, state.loop, out);

  float played;
  if (state.loop) {
    played = clipStep;
    // With length 2, time 1.5 and a clip step of 1, to is 2.5: one pass is counted, the time
    // becomes 0.5 and normalized becomes 1.25.
    float passes = std::floor(to / d);
    p.time = to - passes * d;
    // Rounding in the subtraction can leave the time on or just outside the clip's ends.
    if (p.time >= d || p.time < 0) p.time = 0;
    // The cap keeps the float within what an int can hold.
    p.loops += static_cast<int>(std::min(passes, 1e6f));
  } else {
    // Root motion stops at the clip's end: with length 2, a step from 1.8 to 2.3 counts 0.2, and
    // later steps count 0.
    played = std::min(to, d) - std::min(from, d);
    // The time runs on past the end, so that exit times above 1 can still be reached; SampleTime
    // holds the last frame.
    p.time = to;
  }
  // Saved before the new value is set, because ExitTimeReached compares the two to find a
  // crossing.
  p.prevNormalized = p.normalized;
  p.normalized = static_cast<float>(p.loops) + p.time / d;

  out.deltaPosition += clip.rootVelocity * (played * weight);
  turn_ += clip.turnRateDegrees * played * weight;
}

float AnimationMachine::SampleTime(const Playhead& p) const {
  return std::min(p.time, def_->states[p.state].clip->duration);
}

float AnimationMachine::CurveAt(size_t i, float nextWeight) const {
  float value = 0;
  int slot = def_->states[current_.state].curveSlots[i];
  if (slot >= 0)
    value += (1 - nextWeight) * def_->states[current_.state].clip->curves[slot].Sample(SampleTime(current_));
  if (blending_) {
    int nextSlot = def_->states[next_.state].curveSlots[i];
    if (nextSlot >= 0)
      value += nextWeight * def_->states[next_.state].clip->curves[nextSlot].Sample(SampleTime(next_));
  }
  return value;
}

// Curves that drive a parameter are sampled now, since transitions may test them; the others
// only when read (CurveValue), from the same playheads and blend.
void AnimationMachine::UpdateCurves(float nextWeight) {
  curvesStale_ = true;
  for (size_t i = 0; i < curveValues_.size(); ++i) {
    int parameter = def_->curveParameter[i];
    if (parameter < 0) continue;
    float value = CurveAt(i, nextWeight);
    curveValues_[i] = value;
    Unsettle(values_[parameter].floatValue != value);
    // Overwrites whatever a setter stored, on every update. Transitions see the value in the next
    // update, as this one's were tried earlier.
    values_[parameter].floatValue = value;
  }
}

void AnimationMachine::Update(float dt, AnimationFrame& out, bool withPose) {
  out.events.clear();
  out.deltaPosition = Vec3::Zero();
  turn_ = 0;
  // A negative, zero or non-finite dt moves nothing, yet transitions are still tried and curves
  // refreshed.
  float step = std::isfinite(dt) && dt > 0 ? dt * speed_ : 0.0f;

  if (!blending_) TryStartTransition();
  float nextWeight = 0;
  if (blending_) {
    blendElapsed_ += step;
    // The weight at the end of the step is used for the whole step: 0.05 s into a 0.2 s blend, the
    // target counts 0.25 and the current state 0.75.
    nextWeight = Clamp01(blendElapsed_ / blendSeconds_);
  }
  Advance(current_, step, 1 - nextWeight, out);
  if (blending_) Advance(next_, step, nextWeight, out);

  // Without withPose, out.pose is left untouched; SamplePose can be called after the update
  // instead.
  if (withPose) SamplePose(out.pose);
  UpdateCurves(nextWeight);

  // Done last, since the pose and curves above need both playheads. The target keeps its time and
  // goes on from there, and the state change calls for a new look at transitions.
  if (blending_ && nextWeight >= 1) {
    current_ = next_;
    blending_ = false;
    settled_ = false;
  }
  out.deltaTurnDegrees = turn_;
  out.deltaRotation = Quat::AngleAxis(turn_, Vec3::Up());
}

// A blend that reached its end has already handed over to its target, whose pose alone is the
// blend at full weight.
void AnimationMachine::SamplePose(Pose& out) {
  const Pose& rest = def_->rig->restPose;
  // Starting from the rest pose gives a defined value to any part the clip does not write. The
  // second pose starts the same way, so the blend mixes two complete poses.
  out = rest;
  def_->states[current_.state].clip->SamplePose(SampleTime(current_), out);
  if (!blending_) return;
  scratch_ = rest;
  def_->states[next_.state].clip->SamplePose(SampleTime(next_), scratch_);
  BlendPoses(out, scratch_, Clamp01(blendElapsed_ / blendSeconds_));
}
