// Runs the timed sequences and delayed calls of behaviours between frames (step 4 of a frame).
// Entries are kept in start order, so resumption order is deterministic.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/sequence.h"

class Runtime;

class Scheduler {
 public:
  explicit Scheduler(Runtime& runtime) : runtime_(runtime) {}
  ~Scheduler();

  // --- sequences ---
  SequenceId Start(Behaviour& owner, Sequence sequence);
  void Stop(SequenceId id);
  void StopAll(const Behaviour& owner);
  size_t CountFor(const Behaviour& owner) const;
  size_t Count() const;
  // Resumes every sequence whose wait is over; sequences started meanwhile wait for the next frame.
  void ResumeDue();
  // For Sequence::await_suspend: runs `child` as a child of the running sequence. Returns true
  // when the parent must wait (the child is still running).
  bool AwaitChild(Sequence::Handle parent, Sequence::Handle child);

  // --- delayed calls ---
  void ScheduleCall(Behaviour& owner, std::string_view operation, double delay, double repeat);
  void CancelCall(const Behaviour& owner, std::string_view operation);
  void CancelAllCalls(const Behaviour& owner);
  bool IsCallPending(const Behaviour& owner, std::string_view operation) const;
  bool IsAnyCallPending(const Behaviour& owner) const;
  void RunDueCalls();

  // Ends everything of each of `owners` (their objects were destroyed): one pass over the
  // sequences and calls for all of them, so freeing a crowd costs in proportion to its size.
  void ForgetAll(std::span<Behaviour* const> owners);

 private:
  struct Entry {
    uint64_t id;
    ObjectId owner;
    Sequence::Handle handle;
    uint64_t parent = 0;  // the entry waiting for this one, if any
    bool dead = false;
  };
  struct Call {
    ObjectId owner;
    std::string operation;
    double due;
    double repeat;  // < 0: once
    uint64_t order;
    bool dead = false;
  };
  Entry* FindEntry(uint64_t id);
  bool IsDue(const WakeCondition& wake) const;
  // Resumes one entry and follows up: frees it when finished, resumes the parent it ends.
  void Resume(uint64_t id);
  void Kill(Entry& entry);
  void Compact();

  Runtime& runtime_;
  std::vector<Entry> entries_;
  std::vector<uint64_t> running_;  // stack of entries being resumed
  uint64_t nextId_ = 1;
  std::vector<Call> calls_;
  uint64_t nextCallOrder_ = 1;
};
