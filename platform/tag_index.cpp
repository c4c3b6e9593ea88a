/*
 * Two maps are kept in step: the objects under each tag, and the tag each object was filed under.
 * Removal goes by the filed tag, so it finds the right bucket after the object's own tag has
 * changed.
 */
#include "platform/tag_index.h"

#include "platform/game_object.h"

void TagIndex::Add(GameObject& object) {
  auto [at, added] = tagOf_.try_emplace(&object, object.Tag());
  if (!added) {
    if (at->second == object.Tag()) return;
    Remove(object);
    // Remove erased the entry `at` pointed to.
    at = tagOf_.emplace(&object, object.Tag()).first;
  }
  byTag_[at->second].Add(&object);
}

void TagIndex::Remove(GameObject& object) {
  auto at = tagOf_.find(&object);
  if (at == tagOf_.end()) return;
  if (auto bucket = byTag_.find(at->second); bucket != byTag_.end()) {
    bucket->second.Remove(&object);
    if (bucket->second.Empty()) byTag_.erase(bucket);
  }
  tagOf_.erase(at);
}

const std::vector<GameObject*>& TagIndex::Objects(std::string_view tag) const {
  static const std::vector<GameObject*> kNone;
  auto bucket = byTag_.find(tag);
  return bucket == byTag_.end() ? kNone : bucket->second.Items();
}
