// A set of pointers kept in the order they joined, where joining and leaving cost the same however
// many there are: a leaver leaves a hole, and the next read of the whole list closes the holes up.
// For registries that a scene's thousands of objects join and leave at once, read as a whole.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

template <class T>
class OrderedRegistry {
 public:
  // False when `item` is in already (it keeps its place).
  bool Add(T* item) {
    if (!index_.try_emplace(item, items_.size()).second) return false;
    items_.push_back(item);
    return true;
  }
  // False when `item` is not in.
  bool Remove(const T* item) {
    auto at = index_.find(item);
    if (at == index_.end()) return false;
    items_[at->second] = nullptr;
    index_.erase(at);
    if (index_.empty()) {
      items_.clear();
      holes_ = 0;
    } else {
      ++holes_;
    }
    return true;
  }
  bool Contains(const T* item) const { return index_.contains(item); }
  size_t Size() const { return index_.size(); }
  bool Empty() const { return index_.empty(); }

  // The members in the order they joined. The list is the registry's own: a Remove while it is
  // walked leaves a null in its place until the next call.
  const std::vector<T*>& Items() const {
    if (holes_ > 0) Compact();
    return items_;
  }

 private:
  void Compact() const {
    size_t kept = 0;
    for (T* item : items_) {
      if (!item) continue;
      index_[item] = kept;
      items_[kept++] = item;
    }
    items_.resize(kept);
    holes_ = 0;
  }

  mutable std::vector<T*> items_;
  mutable std::unordered_map<const T*, size_t> index_;
  mutable size_t holes_ = 0;
};
