/*
 * Fires lists of calls to named operations, and reads and writes those lists as JSON. Each call
 * holds a target, an operation name and an argument; Invoke looks the name up in the target's
 * class description every time it fires. Reading makes that lookup too, once a target is resolved,
 * so a wrong name is reported with the data. Add checks nothing, and its mistakes appear only as
 * log messages from Invoke.
 */
#include "platform/events.h"

#include "platform/base/concat.h"
#include "platform/base/log.h"
#include "platform/game_object.h"

const ClassInfoBase* ClassInfoOfObject(const EngineObject* object) {
  if (!object) return nullptr;
  // Info() dereferences the class info, which is null while a component is being made, so ask only
  // about finished ones. An object that is neither a component nor a game object gives null.
  if (auto* c = dynamic_cast<const Component*>(object)) return &c->Info();
  if (dynamic_cast<const GameObject*>(object)) return Classes::Find(typeid(GameObject));
  return nullptr;
}

namespace {
std::string NameOfTarget(const EngineObject* target) {
  if (auto* c = dynamic_cast<const Component*>(target)) return c->DebugName();
  if (auto* o = dynamic_cast<const GameObject*>(target)) return o->Path();
  return "?";
}
}  // namespace

void EventList::Invoke() const {
  // Copied: a listener may change the list it was called from.
  std::vector<EventCall> calls = calls_;
  for (const EventCall& call : calls) {
    // Looked up when the call's turn comes, so the effects of earlier listeners count. The list
    // itself is the copy: a listener added meanwhile waits for the next Invoke, and one removed is
    // still called in this one.
    EngineObject* target = call.target.Get();
    if (!target) {
      Log::Warning("Events", "the target of \"" + call.operation + "\" is absent or destroyed");
      continue;
    }
    const ClassInfoBase* info = ClassInfoOfObject(target);
    const OperationInfo* op = info ? info->FindOperation(call.operation) : nullptr;
    if (!op) {
      Log::Error("Events", NameOfTarget(target) + " has no operation \"" + call.operation + "\"");
      continue;
    }
    Json result;
    std::string error;
    // The operation takes an untyped pointer, so selfOf, where the class has one, first converts
    // the target to the address its operations expect.
    void* self = info->selfOf ? info->selfOf(target) : target;
    // A JSON null stands for no argument and is passed as a null pointer. A failing call is logged
    // and the loop goes on to the next.
    bool ok = op->call(self, call.argument.is_null() ? nullptr : &call.argument, result, error);
    if (!ok) Log::Error("Events", NameOfTarget(target) + "." + call.operation + ": " + error);
  }
}

void EventList::Add(EngineObject* target, std::string operation, Json argument) {
  calls_.push_back({target, std::move(operation), std::move(argument)});
}

bool Codec<EventList>::Read(EventList& out, const Json& j, ReadContext& ctx, std::string& err) {
  if (!j.is_array()) {
    err = "expected an event list: [{\"target\": PATH, \"op\": NAME, \"arg\": VALUE}, ...]";
    return false;
  }
  // The old content goes before the entries are checked, so after a failure `out` holds a partly
  // read list.
  out.Clear();
  auto& calls = out.MutableCalls();
  // Sized once, because the callbacks below keep pointers to its elements; growing the vector
  // before they have run would leave those pointers dangling.
  calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    std::string at = "[" + std::to_string(i) + "]: ";
    if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["op"].is_string()) {
      err = Concat({at, "an event call needs \"target\" and \"op\""});
      return false;
    }
    for (const auto& [key, value] : e.items())
      if (key != "target" && key != "op" && key != "arg") {
        err = Concat({at, "unknown key \"", key, "\""});
        return false;
      }
    EventCall* call = &calls[i];
    // Operation and argument are filled in before ResolveRef, since the callback reads both
    // through `call`.
    call->operation = e["op"].get<std::string>();
    call->argument = e.contains("arg") ? e["arg"] : Json(nullptr);
    bool ok = ctx.ResolveRef(
        e["target"],
        [call, at](EngineObject* target, std::string& error) {
          const ClassInfoBase* info = ClassInfoOfObject(target);
          const OperationInfo* op = info ? info->FindOperation(call->operation) : nullptr;
          if (!op) {
            error = at + "unknown operation \"" + call->operation + "\" on " + (info ? info->name : "?");
            return false;
          }
          // True when the two disagree: an argument given to an operation that takes none, or none
          // given where one is needed. An explicit "arg": null counts as none. The argument's type
          // is not compared here.
          if (op->argTypeName.empty() != call->argument.is_null()) {
            error = at + "operation \"" + call->operation + "\" " +
                    (op->argTypeName.empty() ? "takes no argument"
                                             : "needs an argument of type " + op->argTypeName);
            return false;
          }
          call->target = target;
          return true;
        },
        err);
    if (!ok) {
      err = Concat({at, err});
      return false;
    }
  }
  return true;
}

Json Codec<EventList>::Write(const EventList& list, WriteContext& ctx) {
  Json out = Json::array();
  for (const EventCall& call : list.Calls()) {
    Json e = {{"target", ctx.RefToJson(call.target.Get())}, {"op", call.operation}};
    // Left out when null; Read turns a missing "arg" back into null, so the entry survives a round
    // trip.
    if (!call.argument.is_null()) e["arg"] = call.argument;
    out.push_back(std::move(e));
  }
  return out;
}
