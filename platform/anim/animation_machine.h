// One character's run of an animation controller: its parameter values, the playing state (and
// the state being blended in during a transition), and per update the blended pose, the clip
// events crossed, the root-motion delta and the float curves.
//
// Update order: transitions are chosen first (from the parameters as set since the last
// update; triggers are consumed by the transition they fire), then the playing states advance.
// A transition fires only when no blend is under way; any-state transitions are tried before
// the current state's, each list in data order, and at most one fires per update.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/anim/controller.h"

// A clip event crossed by an update.
struct FiredEvent {
  const ClipEvent* event;  // owned by the controller's clip; valid while the machine lives
  int state;               // index of the state whose clip holds it
};

// What one update yields; the caller keeps one and passes it to every update (no allocation
// once the event list has grown to its working size).
// Every update writes the events and root motion; the pose, last, only when posing.
struct AnimationFrame {
  std::vector<FiredEvent> events;  // crossed this update, source state's before the target's
  Vec3 deltaPosition;              // root motion, metres, in the character's own frame
  float deltaTurnDegrees = 0;      // root turning about the up axis, positive to the right
  Quat deltaRotation;              // the same turn as a rotation
  Pose pose;                       // blended local pose of the rig
};

// A parameter that a caller writes every frame: its name's id and, once found, its place in the
// controller it was found in, so that later writes neither hash nor search.
struct AnimatorParameter {
  explicit AnimatorParameter(std::string_view name) : id(NameId::Of(name)) {}
  NameId id;
  const ControllerDef* controller = nullptr;  // where `slot` was looked up; null: not yet
  int slot = -1;                              // -1: that controller has no such parameter
};

class AnimationMachine {
 public:
  // At most this many events are reported per update (a longer burst means a runaway time
  // step; the rest are dropped with a warning).
  static constexpr size_t kMaxEventsPerUpdate = 256;

  explicit AnimationMachine(std::shared_ptr<const ControllerDef> controller);

  // Parameter writes; false (and no change) when the controller has no parameter of that name
  // and type, or a float is not finite. By pre-hashed id (NameId::Of) or by name.
  bool SetBool(NameId id, bool value);
  bool SetInt(NameId id, int value);
  bool SetFloat(NameId id, float value);
  bool SetTrigger(NameId id);  // stays set until a transition consumes it or it is reset
  bool ResetTrigger(NameId id);
  bool SetBool(std::string_view name, bool value);
  bool SetBool(AnimatorParameter& parameter, bool value);
  bool SetFloat(AnimatorParameter& parameter, float value);
  bool SetInt(std::string_view name, int value);
  bool SetFloat(std::string_view name, float value);
  bool SetTrigger(std::string_view name);
  bool ResetTrigger(std::string_view name);

  // Parameter reads; empty when there is no parameter of that name and type.
  // GetBool also reads a trigger (true while set).
  std::optional<bool> GetBool(NameId id) const;
  std::optional<int> GetInt(NameId id) const;
  std::optional<float> GetFloat(NameId id) const;
  std::optional<bool> GetBool(std::string_view name) const;
  std::optional<int> GetInt(std::string_view name) const;
  std::optional<float> GetFloat(std::string_view name) const;
  std::optional<ParameterType> TypeOf(NameId id) const;

  // Playback rate for every state (1 = as authored, 0 = frozen); negative is taken as 0.
  void SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
  float Speed() const { return speed_; }

  // Advances by `dt` seconds (negative or not finite counts as 0) and fills `out`. Without
  // `withPose` the pose is left as it was: times, transitions, events, curves and root motion
  // advance all the same, and SamplePose gives the pose later when it is wanted.
  void Update(float dt, AnimationFrame& out, bool withPose = true);
  // The blended pose at the playheads' present times (what Update would have put in the frame).
  void SamplePose(Pose& out);

  // Back to the default state at time 0, every parameter at its default.
  void Reset();

  std::string_view CurrentStateName() const;
  // Time into the current state in clip lengths: 0.5 = half-way; looping states count on past
  // 1 (2.25 = a quarter into the third pass); a finished one-shot state stays above 1.
  float NormalizedTime() const { return current_.normalized; }
  bool InTransition() const { return blending_; }
  std::string_view NextStateName() const;  // empty unless in a transition
  // Value of a float curve of the playing clips, blended like the pose; a clip without that
  // curve counts as 0. Empty when no clip of the controller has the curve.
  std::optional<float> CurveValue(NameId id) const;

  const ControllerDef& Controller() const { return *def_; }

 private:
  struct Playhead {
    int state = 0;
    float time = 0;  // seconds into the clip; looping states keep it within [0, duration)
    int loops = 0;   // completed passes of a looping state
    float prevNormalized = 0;
    float normalized = 0;
  };

  // Index of the parameter with that id (or name) and type, or -1. A trigger also answers
  // to ParameterType::Bool when `triggerAsBool`.
  int Slot(NameId id, ParameterType type, bool triggerAsBool = false) const;
  int Slot(std::string_view name, ParameterType type, bool triggerAsBool = false) const;
  int Slot(AnimatorParameter& parameter, ParameterType type) const;
  bool WriteFloat(int slot, float value);
  void WriteBool(int slot, bool value);
  void WriteInt(int slot, int value);
  void Unsettle(bool changed) { settled_ = settled_ && !changed; }
  std::optional<bool> ReadBool(int slot) const;
  void TryStartTransition();
  bool ConditionsHold(const TransitionDef& t) const;
  bool ExitTimeReached(const TransitionDef& t) const;
  void StartTransition(const TransitionDef& t);
  void Advance(Playhead& p, float step, float weight, AnimationFrame& out);
  void CollectEvents(const Playhead& p, float from, float to, bool loop, AnimationFrame& out);
  float SampleTime(const Playhead& p) const;
  void UpdateCurves(float nextWeight);
  float CurveAt(size_t curve, float nextWeight) const;

  // The second pose of a blend, first: the state every update reads then sits last, beside what
  // follows the machine in its owner (the animation component keeps it inline).
  Pose scratch_;
  std::shared_ptr<const ControllerDef> def_;
  std::vector<ParameterValue> values_;
  mutable std::vector<float> curveValues_;
  mutable bool curvesStale_ = false;  // the curves no parameter follows are made again when read
  Playhead current_;
  Playhead next_;
  bool blending_ = false;
  float blendElapsed_ = 0;
  float blendSeconds_ = 0;
  float speed_ = 1;
  float turn_ = 0;
  bool warnedDroppedEvents_ = false;
  // No transition fired at the last try, and no parameter nor the state has changed since: a
  // state whose transitions (and the any-state ones) have no exit time needs no new try.
  bool settled_ = false;
};
