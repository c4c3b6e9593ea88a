// Tweens: a value of a scene object (scale, position, rotation, an image's opacity, or any float
// through a setter) animated to a target over a duration, with easing, loops, scaled or unscaled
// time and a completion callback; chains run their steps one after another.
//
// A tween takes its start value when it starts and advances in the animation phase of each frame,
// the frame it was started in included. One whose target (or owner) is destroyed ends quietly,
// without its callback. Durations are seconds (>= 0; 0 jumps to the target on the next update).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"

class Graphic;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic
};
template <>
struct EnumNames<Ease> {
  static std::string TypeName() { return "ease"; }
  static std::vector<std::pair<const char*, int>> Values();
};
// The eased fraction for linear progress `t` in 0..1 (0 gives 0, 1 gives 1; Back and Elastic
// overshoot in between).
float EaseValue(Ease ease, float t);

enum class LoopType {
  Restart,      // each cycle runs from the start value to the target
  BackAndForth  // each cycle runs to the target and back to the start value
};

enum class TweenAxis { X = 0, Y = 1, Z = 2 };

// What to animate and how. Build with the Tweens:: makers, adjust with the setters, then Play().
struct TweenSpec {
  enum class Kind {
    Scale,
    ScaleAxis,
    Move,
    LocalMove,
    LocalMoveAxis,
    Rotate,
    LocalRotate,
    Fade,
    Value,
    Call,
    Wait
  };
  Kind kind = Kind::Wait;
  Ref<Transform> transform;  // Scale.. LocalRotate
  Ref<Graphic> graphic;      // Fade
  Vec3 to;                   // scale, position or Euler degrees
  float toValue = 0;         // ScaleAxis, LocalMoveAxis, Fade (opacity 0..1), Value
  float fromValue = 0;       // Value only
  TweenAxis axis = TweenAxis::X;
  float duration = 0;
  float delay = 0;  // seconds before it starts moving (same time base)
  Ease ease = Ease::Linear;
  int loops = 1;  // cycles; -1 without end
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;              // follow real time, not the game's time scale
  std::function<void(float)> setter;  // Value
  std::function<void()> onComplete;   // after the last cycle (and for Call steps)
  Ref<Behaviour> owner;               // when set: the tween ends quietly with it, and callback errors are
                                      // reported against it

  TweenSpec& SetEase(Ease e) {
    ease = e;
    return *this;
  }
  TweenSpec& SetLoops(int count, LoopType type = LoopType::Restart) {
    loops = count;
    loopType = type;
    return *this;
  }
  TweenSpec& SetUnscaled(bool value = true) {
    unscaled = value;
    return *this;
  }
  TweenSpec& SetDelay(float seconds) {
    delay = seconds;
    return *this;
  }
  TweenSpec& OnComplete(std::function<void()> fn) {
    onComplete = std::move(fn);
    return *this;
  }
  TweenSpec& SetOwner(Behaviour* b) {
    owner = b;
    return *this;
  }
};

// A running tween or chain. Stays valid (and harmless) after the tween ends.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}
  bool IsActive() const;  // still running (delay included)
  // Ends it now: with `complete`, jumps to the end value and runs its callback first.
  void Kill(bool complete = false);
  uint64_t Id() const { return id_; }

 private:
  uint64_t id_ = 0;
};

// Steps run one after another; a step is one or more specs started together, and it ends when all
// of them have ended. Loops of a step inside a chain must be finite (an endless one is run once).
class TweenChain {
 public:
  TweenChain& Then(TweenSpec settings);            // a new step
  TweenChain& With(TweenSpec settings);            // joins the last step (a new one if none)
  TweenChain& ThenCall(std::function<void()> fn);  // an instant step
  TweenChain& ThenWait(float seconds, bool unscaled = false);
  TweenChain& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  TweenChain& SetOwner(Behaviour* b) {
    owner_ = b;
    return *this;
  }
  const std::vector<std::vector<TweenSpec>>& Steps() const { return steps_; }

 private:
  friend class TweenSystem;
  std::vector<std::vector<TweenSpec>> steps_;
  std::function<void()> onComplete_;
  Ref<Behaviour> owner_;
};

namespace Tweens {
TweenSpec ScaleTo(Transform& t, Vec3 scale, float duration);
TweenSpec ScaleTo(Transform& t, float uniformScale, float duration);
TweenSpec ScaleAxisTo(Transform& t, TweenAxis axis, float value, float duration);
TweenSpec MoveTo(Transform& t, Vec3 worldPosition, float duration);
TweenSpec LocalMoveTo(Transform& t, Vec3 localPosition, float duration);
TweenSpec LocalMoveAxisTo(Transform& t, TweenAxis axis, float value, float duration);
// Rotations go the shortest way to the target, given as Euler degrees.
TweenSpec RotateTo(Transform& t, Vec3 eulerDegrees, float duration);
TweenSpec LocalRotateTo(Transform& t, Vec3 eulerDegrees, float duration);
TweenSpec FadeTo(Graphic& g, float opacity, float duration);  // opacity 0..1
TweenSpec Value(float from, float to, float duration, std::function<void(float)> setter);
TweenSpec Call(std::function<void()> fn);
TweenSpec Wait(float seconds);

TweenHandle Play(TweenSpec settings);
TweenHandle Play(TweenChain chain);
// Ends every tween and chain step animating `target` or its transform and graphics (not its
// children), without callbacks (or at their end values with callbacks when `complete`).
// Returns how many tweens ended.
int Kill(const GameObject& target, bool complete = false);
bool IsTweening(const GameObject& target);
int ActiveCount();  // running tweens, chains counted once
}  // namespace Tweens
