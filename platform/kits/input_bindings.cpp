/*
 * Turns JSON text into named sets of actions with their key codes, then answers by name whether a
 * key of an action is down. Load passes the file's text through the JSON reader to Parse, which
 * runs ParseSet once per section; the first failure stops the chain and leaves its message in
 * `error`. Queries search the lists afresh at each call and read key state straight from Input.
 */
#include "platform/kits/input_bindings.h"

#include <algorithm>

#include "platform/content_files.h"
#include "platform/scene_builder.h"

namespace {
constexpr size_t kMaxBindingsBytes = 64 * 1024;

bool ParseSet(const std::string& setName, const Json& body, InputBindings::Set& set, std::string& error) {
  set.name = setName;
  if (!body.is_object()) {
    error = "control set \"" + setName + "\" is not an object of actions";
    return false;
  }
  // Starts empty for each set, so two sets may share a key. It spans the set's actions, and a key
  // listed twice under one action is refused too, with that action named on both sides of the
  // message.
  std::vector<std::pair<KeyCode, std::string>> owners;  // key -> action, within this set
  for (const auto& [actionName, keys] : body.items()) {
    if (!keys.is_array()) {
      error = "action \"" + setName + "." + actionName + "\" needs a list of key names";
      return false;
    }
    InputBindings::Action action{actionName, {}};
    for (const Json& keyName : keys) {
      KeyCode key = keyName.is_string() ? KeyFromName(keyName.get<std::string>()) : KeyCode::None;
      if (key == KeyCode::None) {
        error = "action \"" + setName + "." + actionName + "\" names an unknown key " + keyName.dump();
        return false;
      }
      auto owner = std::find_if(owners.begin(), owners.end(), [&](const auto& o) { return o.first == key; });
      if (owner != owners.end()) {
        error = "control set \"" + setName + "\" binds key \"" + KeyName(key) + "\" to both \"" +
                owner->second + "\" and \"" + actionName + "\"";
        return false;
      }
      owners.emplace_back(key, actionName);
      action.keys.push_back(key);
    }
    set.actions.push_back(std::move(action));
  }
  return true;
}
}  // namespace

const InputBindings::Action* InputBindings::Set::Find(std::string_view action) const {
  for (const Action& a : actions)
    if (a.name == action) return &a;
  return nullptr;
}

bool InputBindings::Parse(const Json& data, InputBindings& out, std::string& error) {
  if (!data.is_object()) {
    error = "the bindings are not an object of control sets";
    return false;
  }
  // Built aside and moved into `out` only once each set has parsed, so a failed reload leaves the
  // earlier bindings in force.
  InputBindings parsed;
  for (const auto& [setName, body] : data.items()) {
    Set set;
    if (!ParseSet(setName, body, set, error)) return false;
    parsed.sets_.push_back(std::move(set));
  }
  out = std::move(parsed);
  return true;
}

bool InputBindings::Load(std::string_view name, InputBindings& out, std::string& error) {
  std::optional<std::string> text = ContentFiles::Read("config", name, ".json", kMaxBindingsBytes, error);
  if (!text) return false;
  Json data;
  // The data files' reader: comments allowed, nesting bounded, the file named in the error.
  if (!SceneBuilder::ParseText(*text, "config/" + std::string(name) + ".json", data, error)) return false;
  if (!Parse(data, out, error)) {
    error = "config/" + std::string(name) + ".json: " + error;
    return false;
  }
  return true;
}

// The pointer reaches into sets_, so it goes stale once Parse or Load replaces this object's
// bindings.
const InputBindings::Set* InputBindings::FindSet(std::string_view set) const {
  for (const Set& s : sets_)
    if (s.name == set) return &s;
  return nullptr;
}

// An action with an empty key list parses and is found here, but reads as not held.
bool InputBindings::Held(std::string_view set, std::string_view action) const {
  const Set* s = FindSet(set);
  const Action* a = s ? s->Find(action) : nullptr;
  return a && std::any_of(a->keys.begin(), a->keys.end(), [](KeyCode k) { return Input::GetKey(k); });
}

// Keys are asked one by one: with two bound, pressing the second while the first is held counts as
// a new press.
bool InputBindings::Pressed(std::string_view set, std::string_view action) const {
  const Set* s = FindSet(set);
  const Action* a = s ? s->Find(action) : nullptr;
  return a && std::any_of(a->keys.begin(), a->keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}
