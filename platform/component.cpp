/*
 * Links a component to its object and passes a behaviour's requests on to the runtime. Sequences
 * and delayed calls are kept by the runtime's scheduler, which gets the behaviour itself as their
 * owner; stopping one sequence goes by its id alone. These requests need a running runtime, while
 * SetEnabled also works without one.
 */
#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/scheduler.h"

void Component::Attach(GameObject& object) {
  gameObject_ = &object;
  transform_ = &object.GetTransform();
}

std::string Component::DebugName() const {
  // Usable before Attach too: a component with neither object nor class info gives "?:?".
  return (gameObject_ ? gameObject_->Path() : std::string("?")) + ":" + (info_ ? info_->name : "?");
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the runtime is told, so its handler already reads the new value.
  enabled_ = enabled;
  if (Runtime::Exists()) Runtime::Get().OnEnabledChanged(*this);
}

SequenceId Behaviour::StartSequence(Sequence sequence) {
  return Runtime::Get().GetScheduler().Start(*this, std::move(sequence));
}
void Behaviour::StopSequence(SequenceId id) { Runtime::Get().GetScheduler().Stop(id); }
void Behaviour::StopAllSequences() { Runtime::Get().GetScheduler().StopAll(*this); }

void Behaviour::CallLater(std::string_view operation, float delaySeconds) {
  Runtime::Get().GetScheduler().ScheduleCall(*this, operation, delaySeconds, -1);
}
// A repeat of zero or less becomes -1, the value CallLater passes, so a delay of 2 with a repeat
// of 0 equals CallLater with 2.
void Behaviour::CallRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
  Runtime::Get().GetScheduler().ScheduleCall(*this, operation, delaySeconds,
                                             repeatSeconds > 0 ? repeatSeconds : -1);
}
void Behaviour::CancelCall(std::string_view operation) {
  Runtime::Get().GetScheduler().CancelCall(*this, operation);
}
void Behaviour::CancelAllCalls() { Runtime::Get().GetScheduler().CancelAllCalls(*this); }
bool Behaviour::IsCallPending(std::string_view operation) const {
  return Runtime::Get().GetScheduler().IsCallPending(*this, operation);
}
bool Behaviour::IsAnyCallPending() const { return Runtime::Get().GetScheduler().IsAnyCallPending(*this); }

void Behaviour::Describe(ClassInfo<Behaviour>& c) {
  c.Op("StopAllSequences", &Behaviour::StopAllSequences)
      .Op("CancelAllCalls", &Behaviour::CancelAllCalls)
      .Op("SetEnabled", &Behaviour::SetEnabled);
}
