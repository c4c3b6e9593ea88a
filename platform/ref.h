// Weak, generation-checked handles to engine objects (game objects and components).
// A Ref reads as empty once its target is destroyed; using an empty Ref raises NullReferenceError,
// which the runtime catches at the hook that raised it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

class EngineObject;

// Index into the object table plus the generation of its slot; generation 0 is never issued.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
  static ObjectId FromPacked(uint64_t v) { return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }
};

class NullReferenceError : public std::runtime_error {
 public:
  explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// The table of live engine objects: one slot per object, its generation bumped on release.
namespace ObjectTable {
ObjectId Acquire(EngineObject* object);
void Release(ObjectId id);
size_t LiveCount();
[[noreturn]] void ThrowNull(const std::type_info& type);

namespace detail {
struct Slot {
  EngineObject* object = nullptr;
  uint32_t generation = 1;
};
// Where the slots are now, moved whenever the table grows. Every Ref read looks here, so the
// lookup below is inlined rather than called across libraries.
struct SlotView {
  const Slot* slots = nullptr;
  size_t count = 0;
};
extern SlotView slotView;
}  // namespace detail

// nullptr when the id is stale or empty.
inline EngineObject* Lookup(ObjectId id) {
  const detail::SlotView& view = detail::slotView;
  if (id.index >= view.count) return nullptr;
  const detail::Slot& slot = view.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}
}  // namespace ObjectTable

// Base of everything a Ref can point at.
class EngineObject {
 public:
  EngineObject() : id_(ObjectTable::Acquire(this)) {}
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() { ObjectTable::Release(id_); }
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) id_ = static_cast<const EngineObject*>(target)->Id();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  // The target, or nullptr once it is absent or destroyed.
  T* Get() const { return static_cast<T*>(ObjectTable::Lookup(id_)); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  T* Checked() const {
    T* p = Get();
    if (!p) ObjectTable::ThrowNull(typeid(T));
    return p;
  }
  ObjectId id_;
};
