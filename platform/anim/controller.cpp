/*
 * Builds a ControllerDef from JSON, turning the names in the text into list indices and shared
 * pointers. ParseController reads in dependency order: the rig, parameters, states, then
 * transitions, whose readers look up states and parameters already stored in `def`. BindCurves and
 * MarkTimedStates then derive lookup tables from the finished lists. A failed check calls
 * Node::Fail, which ends the parse, and its text is returned in place of a controller.
 */
#include "platform/anim/controller.h"

#include "platform/anim/data_reader.h"

using anim_data::Node;

namespace {

ParameterType ReadType(const Node& node) {
  std::string t = node.String();
  if (t == "bool") return ParameterType::Bool;
  if (t == "int") return ParameterType::Int;
  if (t == "float") return ParameterType::Float;
  if (t == "trigger") return ParameterType::Trigger;
  node.Fail("unknown parameter type \"" + t + "\" (bool, int, float or trigger)");
}

ParameterDef ReadParameter(const Node& node, const ControllerDef& def) {
  node.AllowOnly({"name", "type", "default"});
  ParameterDef p;
  p.name = node.Field("name").String();
  p.id = NameId::Of(p.name);
  // Compares ids, not text, because FindParameter searches by id and stops at the first match. The
  // same id under another name is a hash collision and gets its own message.
  for (const ParameterDef& other : def.parameters)
    if (other.id == p.id)
      node.Field("name").Fail(other.name == p.name ? "parameter \"" + p.name + "\" is declared twice"
                                                   : "parameter name collides with \"" + other.name + "\"");
  p.type = ReadType(node.Field("type"));
  if (auto d = node.OptionalField("default")) {
    switch (p.type) {
      case ParameterType::Bool:
        p.defaultValue.boolValue = d->Bool();
        break;
      case ParameterType::Int:
        p.defaultValue.intValue = d->Int();
        break;
      case ParameterType::Float:
        p.defaultValue.floatValue = d->Float();
        break;
      case ParameterType::Trigger:
        d->Fail("a trigger has no default (it starts unset)");
    }
  }
  return p;
}

int StateIndex(const Node& node, const ControllerDef& def) {
  std::string name = node.String();
  int index = def.FindState(name);
  if (index < 0) node.Fail("unknown state \"" + name + "\"");
  return index;
}

Condition ReadCondition(const Node& node, const ControllerDef& def) {
  node.AllowOnly({"parameter", "equals", "greater", "less"});
  Node nameNode = node.Field("parameter");
  std::string name = nameNode.String();
  int index = def.FindParameter(NameId::Of(name));
  // The lookup is by id, so the name is compared as well: an undeclared name that shares a
  // declared one's id is still refused.
  if (index < 0 || def.parameters[index].name != name) nameNode.Fail("unknown parameter \"" + name + "\"");
  ParameterType type = def.parameters[index].type;
  // Trigger is the kind that stays when no operator is given; the last branch below lets that
  // through only for a trigger parameter.
  Condition c{index, ConditionKind::Trigger};
  // Each Has adds 0 or 1, so "greater" together with "less" makes 2 and is refused; a range takes
  // two conditions.
  int operators = node.Has("equals") + node.Has("greater") + node.Has("less");
  if (operators > 1) node.Fail("a condition has one of \"equals\", \"greater\" or \"less\"");
  if (auto eq = node.OptionalField("equals")) {
    if (type == ParameterType::Bool) {
      c.kind = ConditionKind::BoolEquals;
      c.boolValue = eq->Bool();
    } else if (type == ParameterType::Int) {
      c.kind = ConditionKind::IntEquals;
      c.intValue = eq->Int();
    } else {
      eq->Fail("\"equals\" tests a bool or int parameter; \"" + name + "\" is not one");
    }
  } else if (node.Has("greater") || node.Has("less")) {
    Node limit = node.Field(node.Has("greater") ? "greater" : "less");
    if (type != ParameterType::Float && type != ParameterType::Int)
      limit.Fail("\"greater\" and \"less\" test an int or float parameter; \"" + name + "\" is not one");
    c.kind = node.Has("greater") ? ConditionKind::Greater : ConditionKind::Less;
    // An int parameter's limit is read as an int and then stored as a float, so Greater and Less
    // need one threshold field for both types.
    c.threshold = type == ParameterType::Int ? static_cast<float>(limit.Int()) : limit.Float();
  } else if (type != ParameterType::Trigger) {
    node.Fail("parameter \"" + name + "\" is no trigger: give \"equals\", \"greater\" or \"less\"");
  }
  return c;
}

TransitionDef ReadTransition(const Node& node, const ControllerDef& def, bool anyState) {
  // "from" is refused for an any-state transition, and "canTransitionToSelf" for an ordinary one,
  // where the flag therefore stays false.
  if (anyState)
    node.AllowOnly({"to", "conditions", "exitTime", "blend", "canTransitionToSelf"});
  else
    node.AllowOnly({"from", "to", "conditions", "exitTime", "blend"});
  TransitionDef t;
  if (!anyState) t.from = StateIndex(node.Field("from"), def);
  t.to = StateIndex(node.Field("to"), def);
  if (auto list = node.OptionalField("conditions"))
    for (size_t i = 0, n = list->ArraySize(); i < n; ++i)
      t.conditions.push_back(ReadCondition(list->At(i), def));
  if (auto e = node.OptionalField("exitTime")) {
    // Kept apart from the value because 0 is a valid exit time.
    t.hasExitTime = true;
    t.exitTime = e->Float();
    if (t.exitTime < 0) e->Fail("exit time must be at least 0");
  }
  if (auto b = node.OptionalField("blend")) {
    t.blendSeconds = b->Float();
    if (t.blendSeconds < 0) b->Fail("blend duration must be at least 0");
  }
  if (auto s = node.OptionalField("canTransitionToSelf")) t.canTransitionToSelf = s->Bool();
  if (!t.hasExitTime && t.conditions.empty())
    node.Fail("a transition needs conditions or an exit time (it would fire every update)");
  return t;
}

// Gives the controller one list of the curves in its states' clips, in order of first appearance,
// and each state one slot per entry. If the first state's clip has curves X and Y and the second's
// has Y and Z, the list is X, Y, Z and the second state's slots are -1, 0, 1.
void BindCurves(ControllerDef& def) {
  for (const StateDef& s : def.states)
    for (const FloatCurve& c : s.clip->curves)
      if (def.FindCurve(c.id) < 0) {
        def.curveNames.push_back(c.name);
        def.curveIds.push_back(c.id);
        int p = def.FindParameter(c.id);
        // A parameter of another type that shares the curve's name is not tied to it: the entry is
        // then -1.
        bool floatParam = p >= 0 && def.parameters[p].type == ParameterType::Float;
        def.curveParameter.push_back(floatParam ? p : -1);
      }
  // A second pass, because the slots must line up with the complete curveIds, known only after
  // every state has been visited.
  for (StateDef& s : def.states) {
    s.curveSlots.clear();
    for (NameId id : def.curveIds) s.curveSlots.push_back(s.clip->FindCurve(id));
  }
}

void MarkTimedStates(ControllerDef& def) {
  // An any-state transition can be taken from whichever state is playing, so one with an exit time
  // marks every state as timed.
  bool anyStateTimed = false;
  for (int index : def.anyStateTransitions) anyStateTimed |= def.transitions[index].hasExitTime;
  def.timedStates.clear();
  for (const StateDef& state : def.states) {
    bool timed = anyStateTimed;
    for (int index : state.transitions) timed |= def.transitions[index].hasExitTime;
    def.timedStates.push_back(timed);
  }
}

}  // namespace

int ControllerDef::FindParameter(NameId id) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].id == id) return static_cast<int>(i);
  return -1;
}

// Compares the text itself, not ids, so state names need no collision check.
int ControllerDef::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int ControllerDef::FindCurve(NameId id) const {
  for (size_t i = 0; i < curveIds.size(); ++i)
    if (curveIds[i] == id) return static_cast<int>(i);
  return -1;
}

Result<ControllerDef> ParseController(std::string_view text, const std::string& fileName, std::string name,
                                      const ClipTable& clips, const RigTable& rigs) {
  ControllerDef def;
  def.name = std::move(name);
  std::string error = anim_data::ReadFile(text, fileName, [&](const Node& root) {
    root.AllowOnly({"rig", "defaultState", "parameters", "states", "transitions", "anyState"});
    Node rigNode = root.Field("rig");
    auto rig = rigs.find(rigNode.String());
    if (rig == rigs.end()) rigNode.Fail("unknown rig \"" + rigNode.String() + "\"");
    def.rig = rig->second;

    if (auto list = root.OptionalField("parameters"))
      for (size_t i = 0, n = list->ArraySize(); i < n; ++i)
        def.parameters.push_back(ReadParameter(list->At(i), def));

    Node states = root.Field("states");
    // Also makes the default index 0 valid when "defaultState" is absent.
    if (states.ArraySize() == 0) states.Fail("a controller needs at least one state");
    for (size_t i = 0, n = states.ArraySize(); i < n; ++i) {
      Node s = states.At(i);
      s.AllowOnly({"name", "clip", "speed", "loop"});
      StateDef state;
      state.name = s.Field("name").String();
      if (def.FindState(state.name) >= 0)
        s.Field("name").Fail("state \"" + state.name + "\" is declared twice");
      Node clipNode = s.Field("clip");
      auto clip = clips.find(clipNode.String());
      if (clip == clips.end()) clipNode.Fail("unknown clip \"" + clipNode.String() + "\"");
      state.clip = clip->second;
      if (auto sp = s.OptionalField("speed")) {
        state.speed = sp->Float();
        if (state.speed < 0) sp->Fail("speed must be at least 0");
      }
      if (auto l = s.OptionalField("loop")) state.loop = l->Bool();
      def.states.push_back(std::move(state));
    }
    if (auto d = root.OptionalField("defaultState")) def.defaultState = StateIndex(*d, def);

    if (auto list = root.OptionalField("anyState"))
      for (size_t i = 0, n = list->ArraySize(); i < n; ++i) {
        // Taken before the push, the size is the new entry's index. Two any-state transitions get
        // 0 and 1, and the first ordinary one then gets 2.
        def.anyStateTransitions.push_back(static_cast<int>(def.transitions.size()));
        def.transitions.push_back(ReadTransition(list->At(i), def, true));
      }
    if (auto list = root.OptionalField("transitions"))
      for (size_t i = 0, n = list->ArraySize(); i < n; ++i) {
        TransitionDef t = ReadTransition(list->At(i), def, false);
        // Must come before the push_back below for the same reason. Appending in file order gives
        // the state its priority order.
        def.states[t.from].transitions.push_back(static_cast<int>(def.transitions.size()));
        def.transitions.push_back(std::move(t));
      }
    // These two run last: the first needs every state and parameter, the second every transition's
    // exit-time flag.
    BindCurves(def);
    MarkTimedStates(def);
  });
  if (!error.empty()) return Status::Fail(std::move(error));
  return def;
}
