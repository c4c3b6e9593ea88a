// Event lists: an ordered list of target operations, each with an optional argument, set in scene
// data and fired by buttons and scene events ("on click", "on death").
//   "onClick": [{"target": "GameSystem:GameSystem", "op": "PauseGame"},
//               {"target": "HUD/PausePanel", "op": "SetActive", "arg": true}]
#pragma once

#include <string>
#include <vector>

#include "platform/reflection.h"

struct EventCall {
  Ref<EngineObject> target;  // a game object or a component
  std::string operation;
  Json argument;  // null: none
};

class EventList {
 public:
  // Calls every listener in order; a missing target or a failing call is logged and skipped.
  void Invoke() const;
  // Adds a call made in code (the target must describe `operation`).
  void Add(EngineObject* target, std::string operation, Json argument = nullptr);
  void Clear() { calls_.clear(); }
  size_t Count() const { return calls_.size(); }
  const std::vector<EventCall>& Calls() const { return calls_; }
  std::vector<EventCall>& MutableCalls() { return calls_; }

 private:
  std::vector<EventCall> calls_;
};

// The class description of an engine object (its component class, or GameObject).
const ClassInfoBase* ClassInfoOfObject(const EngineObject* object);

template <>
struct Codec<EventList> {
  static std::string TypeName() { return "event list"; }
  static bool Read(EventList& out, const Json& j, ReadContext& ctx, std::string& err);
  static Json Write(const EventList& list, WriteContext& ctx);
};
