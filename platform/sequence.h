// Timed sequences: C++20 coroutines owned by a behaviour, resumed by the runtime between frames.
//
//   Sequence GameTimer::Step() {
//     co_await Wait(1.0f);          // one second of scaled game time
//     co_await NextFrame();         // the next frame
//     co_await WaitRealtime(0.5f);  // half a second of real time, whatever the time scale
//     co_await WaitForLoad(op);     // until a background scene load is done
//     co_await OtherStep();         // another sequence, to its end
//   }
//   StartSequence(Step());
//
// A sequence runs at once until its first wait. It ends when its owner's object is deactivated or
// destroyed, with StopSequence/StopAllSequences, and with its scene.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>

struct LoadOperation;

struct WakeCondition {
  enum class Kind { Now, NextFrame, GameTime, RealTime, Load, Child };
  Kind kind = Kind::Now;
  double until = 0;    // GameTime, RealTime: the clock value to reach
  uint64_t frame = 0;  // NextFrame: resume in a frame after this one
  std::shared_ptr<LoadOperation> load;
  uint64_t child = 0;  // Child: the scheduler entry to wait for
};

class Sequence {
 public:
  struct promise_type {
    WakeCondition wake;
    std::exception_ptr error;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();
  // Hands the coroutine to its new owner (the scheduler).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool Valid() const { return bool(handle_); }

  // Awaiting a sequence from another runs it as a child of the same owner.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() {}

 private:
  Handle handle_;
};

struct Wait {
  float seconds;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  float seconds;
  explicit WaitRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForLoad {
  std::shared_ptr<LoadOperation> operation;
  explicit WaitForLoad(std::shared_ptr<LoadOperation> op) : operation(std::move(op)) {}
  bool await_ready() const noexcept;
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
