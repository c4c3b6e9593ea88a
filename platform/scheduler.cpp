/*
 * Drives coroutines and timed operation calls that belong to behaviours. Start runs a sequence at
 * once up to its first wait; later ResumeDue polls the wait held in its promise, and Resume
 * continues it, frees it when it ends and then wakes or kills the entry awaiting it. Stopping
 * marks entries and calls dead but leaves them in their vectors, so indexes stay valid while user
 * code runs; Compact drops them at the end of a pass. The running_ stack tells AwaitChild who is
 * waiting and keeps Compact and Kill from freeing what is executing.
 */
#include "platform/scheduler.h"

#include <algorithm>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/runtime.h"

namespace {
// Slack for time comparisons: ten steps of 0.1 add up to 0.9999999999999999, which still meets a
// wait until 1.0.
constexpr double kTimeEpsilon = 1e-7;
}

Scheduler::~Scheduler() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

SequenceId Scheduler::Start(Behaviour& owner, Sequence sequence) {
  if (!sequence.Valid()) return {};
  if (!owner.GetGameObject().ActiveInHierarchy() || owner.IsDestroyPending()) {
    Log::Error("Sequence", "cannot start a sequence on " + owner.DebugName() + ": its object is inactive");
    return {};
  }
  Entry entry{nextId_++, owner.Id(), sequence.Release()};
  uint64_t id = entry.id;
  entries_.push_back(entry);
  Resume(id);
  return {id};
}

Scheduler::Entry* Scheduler::FindEntry(uint64_t id) {
  // Ids grow with the vector, so a binary search finds them.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, uint64_t v) { return e.id < v; });
  return (it != entries_.end() && it->id == id) ? &*it : nullptr;
}

void Scheduler::Resume(uint64_t id) {
  Entry* entry = FindEntry(id);
  if (!entry || entry->dead) return;
  Sequence::Handle handle = entry->handle;
  ObjectId ownerId = entry->owner;
  handle.promise().wake = {};
  // While the id is on this stack, Kill just flags the entry, since destroying an executing
  // coroutine is undefined, and Compact removes nothing, so the lookup after the resume finds it.
  running_.push_back(id);
  handle.resume();
  running_.pop_back();
  entry = FindEntry(id);  // the vector may have grown
  bool finished = handle.done();
  bool failed = finished && handle.promise().error;
  if (failed) {
    auto* owner = dynamic_cast<Behaviour*>(ObjectTable::Lookup(ownerId));
    try {
      std::rethrow_exception(handle.promise().error);
    } catch (const std::exception& e) {
      if (owner)
        runtime_.ReportHookError(*owner, "sequence", e.what());
      else
        Log::Error("Sequence", e.what());
    } catch (...) {
      Log::Error("Sequence", "unknown exception in a sequence");
    }
  }
  // Still waiting and not stopped: the entry stays for a later pass. Otherwise the coroutine ended
  // or was killed during its own run, and its frame is freed here.
  if (!finished && !entry->dead) return;
  uint64_t parent = entry->parent;
  bool killed = entry->dead && !finished;
  entry->handle.destroy();
  entry->handle = {};
  entry->dead = true;
  if (parent) {
    Entry* p = FindEntry(parent);
    if (!p || p->dead) return;
    // A failed or stopped child ends its parent too; a finished one lets it go on at once.
    if (killed || failed)
      Kill(*p);
    else
      Resume(parent);
  }
}

bool Scheduler::AwaitChild(Sequence::Handle parent, Sequence::Handle child) {
  if (running_.empty()) {
    Log::Error("Sequence", "a sequence was awaited outside the scheduler");
    child.destroy();
    return false;
  }
  uint64_t parentId = running_.back();
  Entry* p = FindEntry(parentId);
  // A child takes its parent's owner, so StopAll, CountFor and ForgetAll cover it too. The
  // push_back below can move the entries, so p is not used after it.
  Entry entry{nextId_++, p->owner, child, parentId};
  uint64_t childId = entry.id;
  entries_.push_back(entry);
  parent.promise().wake.kind = WakeCondition::Kind::Child;
  parent.promise().wake.child = childId;
  // Run the child now without the parent-resume follow-up: the parent is still on the stack.
  Entry* c = FindEntry(childId);
  c->parent = 0;
  running_.push_back(childId);
  child.resume();
  running_.pop_back();
  c = FindEntry(childId);
  // The child ended without having to wait: returning false lets the parent carry on without
  // suspending, and the child's frame is freed here because Resume was not involved.
  if (child.done()) {
    bool failed = bool(child.promise().error);
    if (failed) {
      try {
        std::rethrow_exception(child.promise().error);
      } catch (const std::exception& e) {
        Log::Error("Sequence", std::string("in a child sequence: ") + e.what());
      } catch (...) {
      }
    }
    child.destroy();
    c->handle = {};
    c->dead = true;
    if (failed) FindEntry(parentId)->dead = true;
    return false;
  }
  c->parent = parentId;
  return true;
}

// Ends an entry and the chain awaiting it: if A awaits B and B awaits C, killing C kills B and
// then A. The dead flag is set first, so a repeated kill returns at once.
void Scheduler::Kill(Entry& entry) {
  if (entry.dead) return;
  entry.dead = true;
  bool isRunning = std::find(running_.begin(), running_.end(), entry.id) != running_.end();
  // A running coroutine is freed by Resume once it suspends; a waiting one now.
  if (!isRunning && entry.handle) {
    entry.handle.destroy();
    entry.handle = {};
  }
  uint64_t parent = entry.parent;
  if (parent)
    if (Entry* p = FindEntry(parent)) Kill(*p);
}

void Scheduler::Stop(SequenceId id) {
  if (Entry* e = FindEntry(id.value)) Kill(*e);
}

void Scheduler::StopAll(const Behaviour& owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].owner == owner.Id()) Kill(entries_[i]);
}

size_t Scheduler::CountFor(const Behaviour& owner) const {
  return size_t(std::count_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return !e.dead && e.owner == owner.Id(); }));
}

size_t Scheduler::Count() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

bool Scheduler::IsDue(const WakeCondition& wake) const {
  const TimeState& t = runtime_.Time();
  switch (wake.kind) {
    case WakeCondition::Kind::Now:
      return true;
    case WakeCondition::Kind::NextFrame:
      // A wait with frame 10 is due from frame 11 on, not again within frame 10.
      return t.frameCount > wake.frame;
    case WakeCondition::Kind::GameTime:
      return t.time + kTimeEpsilon >= wake.until;
    case WakeCondition::Kind::RealTime:
      return t.realtime + kTimeEpsilon >= wake.until;
    case WakeCondition::Kind::Load:
      return !wake.load || wake.load->isDone;
    // Not polled: Resume continues the parent when the child ends.
    case WakeCondition::Kind::Child:
      return false;
  }
  return false;
}

void Scheduler::ResumeDue() {
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].dead || !entries_[i].handle) continue;
    if (!IsDue(entries_[i].handle.promise().wake)) continue;
    Resume(entries_[i].id);
  }
  Compact();
}

void Scheduler::Compact() {
  if (!running_.empty()) return;
  // An entry flagged while running keeps its handle until Resume destroys it, so it stays. Erasing
  // keeps the id order that FindEntry needs.
  std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.handle; });
  std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

// Checks the operation at once, so a bad name is logged here and not when the call falls due. A
// negative delay counts as 0; a repeat of 0 or less means a single call.
void Scheduler::ScheduleCall(Behaviour& owner, std::string_view operation, double delay, double repeat) {
  const OperationInfo* op = owner.Info().FindOperation(operation);
  if (!op || op->isStatic || !op->argTypeName.empty()) {
    Log::Error("DelayedCall", "no operation without argument named \"" + std::string(operation) + "\" on " +
                                  owner.DebugName() + "; describe it in " + owner.ClassName() + "::Describe");
    return;
  }
  calls_.push_back({owner.Id(), std::string(operation), runtime_.Time().time + std::max(0.0, delay), repeat,
                    nextCallOrder_++});
}

void Scheduler::CancelCall(const Behaviour& owner, std::string_view operation) {
  for (Call& c : calls_)
    if (c.owner == owner.Id() && c.operation == operation) c.dead = true;
}

void Scheduler::CancelAllCalls(const Behaviour& owner) {
  for (Call& c : calls_)
    if (c.owner == owner.Id()) c.dead = true;
}

bool Scheduler::IsCallPending(const Behaviour& owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.dead && c.owner == owner.Id() && c.operation == operation;
  });
}

bool Scheduler::IsAnyCallPending(const Behaviour& owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.dead && c.owner == owner.Id(); });
}

void Scheduler::RunDueCalls() {
  const double now = runtime_.Time().time + kTimeEpsilon;
  // Due calls in order of their due time, then of scheduling.
  std::vector<size_t> due;
  // Due calls are collected first, so one scheduled by a running operation waits for the next pass
  // even with no delay.
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].dead && calls_[i].due <= now) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
  });
  for (size_t index : due) {
    // Copied because the operation may schedule calls and reallocate calls_; the dead flag is read
    // from the vector since an earlier call of this pass may have cancelled this one.
    Call call = calls_[index];
    if (calls_[index].dead) continue;
    auto* owner = dynamic_cast<Behaviour*>(ObjectTable::Lookup(call.owner));
    if (!owner || owner->IsDestroyPending()) {
      calls_[index].dead = true;
      continue;
    }
    // Updated before the call runs, so the operation can cancel its own repeat. The step is added
    // to the due time, not to now: due at 1.0 with repeat 0.5 and run at 1.07, it is next due at
    // 1.5, so lateness does not add up.
    if (call.repeat > 0)
      calls_[index].due += call.repeat;
    else
      calls_[index].dead = true;
    const OperationInfo* op = owner->Info().FindOperation(call.operation);
    Json result;
    std::string error;
    runtime_.Guard(*owner, call.operation.c_str(),
                   [&] { op->call(owner->Info().selfOf(owner), nullptr, result, error); });
  }
  Compact();
}

void Scheduler::ForgetAll(std::span<Behaviour* const> owners) {
  if (owners.empty()) return;
  std::unordered_set<uint64_t> doomed;
  doomed.reserve(owners.size());
  for (const Behaviour* b : owners) doomed.insert(b->Id().Packed());
  // By index: killing an entry never adds one.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].dead && doomed.contains(entries_[i].owner.Packed())) Kill(entries_[i]);
  for (Call& c : calls_)
    if (doomed.contains(c.owner.Packed())) c.dead = true;
}
