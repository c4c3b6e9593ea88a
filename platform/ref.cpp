/*
 * Hands out ids for engine objects from one process-wide table of slots. An id pairs a slot index
 * with the slot's generation; Release advances the generation, so older ids stop matching when the
 * slot is reused. `slotView` exposes the slot array outside this file. Nothing here locks, so
 * calls must not overlap.
 */
#include "platform/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace ObjectTable::detail {
SlotView slotView;
}

namespace {
using ObjectTable::detail::Slot;
// Slot 0 is reserved so that a zeroed ObjectId is always empty.
struct Table {
  std::vector<Slot> slots{Slot{nullptr, 0}};
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};
Table& TheTable() {
  static Table table;
  return table;
}
void ShowSlots(const Table& t) { ObjectTable::detail::slotView = {t.slots.data(), t.slots.size()}; }
}  // namespace

namespace ObjectTable {
ObjectId Acquire(EngineObject* object) {
  Table& t = TheTable();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = uint32_t(t.slots.size());
    t.slots.push_back({});
    // Growing may move the array and changes its length, so the view is refreshed; reusing a free
    // slot does neither.
    ShowSlots(t);
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void Release(ObjectId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& slot = t.slots[id.index];
  // A second Release of the same id stops here, so a slot is not put on the free list twice.
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  // Skip generation 0 on wrap-around: it marks the empty id.
  if (++slot.generation == 0) slot.generation = 1;
  t.freeSlots.push_back(id.index);
  --t.live;
}

size_t LiveCount() { return TheTable().live; }

void ThrowNull(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, hence std::free; when it fails, the raw type name is
  // used.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  throw NullReferenceError(std::string("null reference: Ref<") + (status == 0 ? name.get() : type.name()) +
                           "> is absent or destroyed");
}
}  // namespace ObjectTable
