// Animation controllers as data: named parameters with defaults, states that play clips, and
// transitions between them on parameter conditions, exit times and blend durations.
// A controller is shared, read-only, by every character that runs it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/anim/name_id.h"
#include "platform/anim/rig.h"

enum class ParameterType { Bool, Int, Float, Trigger };

// One parameter's value; which member is live follows the parameter's type
// (a trigger uses boolValue: true while set).
struct ParameterValue {
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
};

struct ParameterDef {
  std::string name;
  NameId id;
  ParameterType type;
  ParameterValue defaultValue;
};

enum class ConditionKind { BoolEquals, IntEquals, Greater, Less, Trigger };

// A test of one parameter; Greater and Less take an int or float parameter against `threshold`.
struct Condition {
  int parameter;  // index into ControllerDef::parameters
  ConditionKind kind;
  bool boolValue = false;
  int intValue = 0;
  float threshold = 0;
};

struct TransitionDef {
  int from = -1;                      // state index; -1 for a transition from any state
  int to = 0;                         // state index
  std::vector<Condition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 0;                // normalised time of the source state (1 = end of its clip)
  float blendSeconds = 0;            // cross-fade length, >= 0
  bool canTransitionToSelf = false;  // any-state only: may restart the state it is in
};

struct StateDef {
  std::string name;
  std::shared_ptr<const Clip> clip;
  float speed = 1;  // clip seconds per second, >= 0
  bool loop = false;
  std::vector<int> transitions;  // indices into ControllerDef::transitions, in priority order
  std::vector<int> curveSlots;   // per controller curve, the clip's curve index or -1
};

struct ControllerDef {
  std::string name;
  std::shared_ptr<const Rig> rig;
  std::vector<ParameterDef> parameters;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;  // from states and from any state
  std::vector<int> anyStateTransitions;    // indices into `transitions`, checked first
  int defaultState = 0;
  // Every curve name used by the controller's clips; a float parameter of the same name takes
  // the curve's value on each update (curveParameter is that parameter's index or -1).
  std::vector<std::string> curveNames;
  std::vector<NameId> curveIds;
  std::vector<int> curveParameter;
  // Per state: some transition it may take (its own or one from any state) has an exit time, so
  // it must be tried again every update even when no parameter changed.
  std::vector<bool> timedStates;

  int FindParameter(NameId id) const;          // index or -1
  int FindState(std::string_view name) const;  // index or -1
  int FindCurve(NameId id) const;              // index into curveNames or -1
};

using ControllerTable = std::map<std::string, std::shared_ptr<const ControllerDef>, std::less<>>;

// Reads a controller file; clips and the rig are looked up by name in the tables given:
//   { "rig": "humanoid", "defaultState": "Idle",
//     "parameters": [ { "name": "punchR", "type": "trigger" },
//                     { "name": "Speed", "type": "float", "default": 0 } ],
//     "states": [ { "name": "Idle", "clip": "Idle", "speed": 1, "loop": true } ],
//     "transitions": [ { "from": "Idle", "to": "Walk", "blend": 0.2, "exitTime": 0.9,
//                        "conditions": [ { "parameter": "move", "equals": true },
//                                        { "parameter": "Speed", "greater": 0.1 },
//                                        { "parameter": "punchR" } ] } ],
//     "anyState": [ { "to": "Death", "conditions": [...], "blend": 0.1,
//                     "canTransitionToSelf": false } ] }
// A condition without "equals", "greater" or "less" tests a trigger. Returns the
// controller, or the error text (file, path, field).
Result<ControllerDef> ParseController(std::string_view text, const std::string& fileName, std::string name,
                                      const ClipTable& clips, const RigTable& rigs);
