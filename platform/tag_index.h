// The shown objects of the loaded scenes by tag, so finds by tag and per-frame tag lookups cost the
// objects of that tag rather than the whole scene. The runtime keeps it: an object joins when it
// becomes active in the hierarchy, moves when its tag changes, and leaves when it is deactivated,
// destroyed or freed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/ordered_registry.h"

class GameObject;

class TagIndex {
 public:
  // Files `object` under its current tag (again under the new one after a tag change).
  void Add(GameObject& object);
  void Remove(GameObject& object);
  // The indexed objects of `tag` in the order they joined; empty when none.
  const std::vector<GameObject*>& Objects(std::string_view tag) const;

 private:
  // Most objects share one tag ("Untagged"), and a scene's objects leave together: each leaves in
  // the same time however many share its tag.
  std::map<std::string, OrderedRegistry<GameObject>, std::less<>> byTag_;
  std::unordered_map<const GameObject*, std::string> tagOf_;  // the tag each object is filed under
};
