// Key bindings read from one data file: a section per control set (on foot, in a car, menus), each
// naming its actions and the keys that fire them. Within one set a key may fire only one action;
// a file that binds a key twice in one set is refused with a message naming both actions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/reflection.h"

class InputBindings {
 public:
  struct Action {
    std::string name;
    std::vector<KeyCode> keys;
  };
  struct Set {
    std::string name;
    std::vector<Action> actions;
    const Action* Find(std::string_view action) const;
  };

  // Reads {"SET": {"ACTION": ["KEY", ...], ...}, ...}. False with `error` naming the set, the
  // action and the key on an unknown key name, a malformed entry or a key bound twice in a set.
  static bool Parse(const Json& data, InputBindings& out, std::string& error);
  // content/config/NAME.json of the running runtime, parsed as above.
  static bool Load(std::string_view name, InputBindings& out, std::string& error);

  const Set* FindSet(std::string_view set) const;
  // Any key of the action held / gone down this frame; false for an unknown set or action.
  bool Held(std::string_view set, std::string_view action) const;
  bool Pressed(std::string_view set, std::string_view action) const;

 private:
  std::vector<Set> sets_;
};
