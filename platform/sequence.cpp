/*
 * Each timed awaiter stores a wake condition in the suspended coroutine's promise instead of
 * blocking. Awaiting a Sequence hands its coroutine to the scheduler as a child of the waiting
 * one. A Sequence destroys the handle it still holds.
 */
#include "platform/sequence.h"

#include "platform/runtime.h"
#include "platform/scheduler.h"

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

// The handle is null after a move or Release, so a coroutine frame is never destroyed twice.
Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

bool Sequence::await_suspend(Handle parent) {
  return Runtime::Get().GetScheduler().AwaitChild(parent, Release());
}

void Wait::await_suspend(Sequence::Handle h) const {
  WakeCondition& w = h.promise().wake;
  if (seconds <= 0) {
    // A wait of zero or less still suspends: in frame 10 it stores 10 and resumes in a later
    // frame.
    w.kind = WakeCondition::Kind::NextFrame;
    w.frame = Runtime::Get().Time().frameCount;
    return;
  }
  w.kind = WakeCondition::Kind::GameTime;
  w.until = Runtime::Get().Time().time + seconds;
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
  WakeCondition& w = h.promise().wake;
  w.kind = WakeCondition::Kind::RealTime;
  w.until = Runtime::Get().Time().realtime + seconds;
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  WakeCondition& w = h.promise().wake;
  w.kind = WakeCondition::Kind::NextFrame;
  w.frame = Runtime::Get().Time().frameCount;
}

bool WaitForLoad::await_ready() const noexcept { return !operation || operation->isDone; }

void WaitForLoad::await_suspend(Sequence::Handle h) const {
  WakeCondition& w = h.promise().wake;
  w.kind = WakeCondition::Kind::Load;
  w.load = operation;
}
