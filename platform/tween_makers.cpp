// Making tweens and chains, and the handles that follow them: the game-facing side of the tween
// system.
#include "platform/tween.h"
#include "platform/tween_system.h"
#include "platform/ui.h"

namespace {
// Looked up anew on each call, so nothing here holds a pointer beyond the runtime's life. Callers
// have to handle null.
TweenSystem* System() { return Runtime::Exists() ? Runtime::Get().GetSystem<TweenSystem>() : nullptr; }

// Leaves the other fields at their defaults: linear, one cycle, no delay, scaled time. The start
// value is not read here but in TweenSystem::Begin.
TweenSpec Make(TweenSpec::Kind kind, Transform* t, float duration) {
  TweenSpec s;
  s.kind = kind;
  s.transform = t;
  s.duration = duration;
  return s;
}
// A tween of a transform toward a vector (scale, position or Euler angles).
TweenSpec MakeTo(TweenSpec::Kind kind, Transform& t, Vec3 to, float duration) {
  TweenSpec s = Make(kind, &t, duration);
  s.to = to;
  return s;
}
// A tween of one axis of a transform's scale or local position.
TweenSpec MakeAxisTo(TweenSpec::Kind kind, Transform& t, TweenAxis axis, float value, float duration) {
  TweenSpec s = Make(kind, &t, duration);
  s.axis = axis;
  s.toValue = value;
  return s;
}
}  // namespace

// ---------------------------------------------------------------- makers

namespace Tweens {
TweenSpec ScaleTo(Transform& t, Vec3 scale, float duration) {
  return MakeTo(TweenSpec::Kind::Scale, t, scale, duration);
}
TweenSpec ScaleTo(Transform& t, float uniformScale, float duration) {
  return ScaleTo(t, Vec3{uniformScale, uniformScale, uniformScale}, duration);
}
// Only the chosen axis is written on each update, so tweens of different axes can run on one
// transform together.
TweenSpec ScaleAxisTo(Transform& t, TweenAxis axis, float value, float duration) {
  return MakeAxisTo(TweenSpec::Kind::ScaleAxis, t, axis, value, duration);
}
TweenSpec MoveTo(Transform& t, Vec3 worldPosition, float duration) {
  return MakeTo(TweenSpec::Kind::Move, t, worldPosition, duration);
}
TweenSpec LocalMoveTo(Transform& t, Vec3 localPosition, float duration) {
  return MakeTo(TweenSpec::Kind::LocalMove, t, localPosition, duration);
}
TweenSpec LocalMoveAxisTo(Transform& t, TweenAxis axis, float value, float duration) {
  return MakeAxisTo(TweenSpec::Kind::LocalMoveAxis, t, axis, value, duration);
}
// The angles become a quaternion when the tween begins, so only the final orientation counts: 360
// degrees is the same target as 0.
TweenSpec RotateTo(Transform& t, Vec3 eulerDegrees, float duration) {
  return MakeTo(TweenSpec::Kind::Rotate, t, eulerDegrees, duration);
}
TweenSpec LocalRotateTo(Transform& t, Vec3 eulerDegrees, float duration) {
  return MakeTo(TweenSpec::Kind::LocalRotate, t, eulerDegrees, duration);
}
TweenSpec FadeTo(Graphic& g, float opacity, float duration) {
  TweenSpec s;
  s.kind = TweenSpec::Kind::Fade;
  s.graphic = &g;
  // An opacity of 1.5 becomes a target of 1.
  s.toValue = Clamp01(opacity);
  s.duration = duration;
  return s;
}
// There is no scene object to watch, so only SetOwner ties the tween to a lifetime. Set an owner
// when the setter captures something that can be destroyed.
TweenSpec Value(float from, float to, float duration, std::function<void(float)> setter) {
  TweenSpec s;
  s.kind = TweenSpec::Kind::Value;
  s.fromValue = from;
  s.toValue = to;
  s.duration = duration;
  s.setter = std::move(setter);
  return s;
}
// The function is stored as the completion callback of a zero-length tween, so a later OnComplete
// on this spec replaces it.
TweenSpec Call(std::function<void()> fn) {
  TweenSpec s;
  s.kind = TweenSpec::Kind::Call;
  s.onComplete = std::move(fn);
  return s;
}
TweenSpec Wait(float seconds) {
  TweenSpec s;
  s.kind = TweenSpec::Kind::Wait;
  s.duration = seconds;
  return s;
}

// Without a system the returned handle has id 0, which the system never hands out; IsActive is
// then false and Kill does nothing.
TweenHandle Play(TweenSpec settings) {
  TweenSystem* s = System();
  if (!s) {
    Log::Error("Tween", "no runtime: the tween is not played");
    return {};
  }
  return s->Start(std::move(settings));
}
TweenHandle Play(TweenChain chain) {
  TweenSystem* s = System();
  if (!s) {
    Log::Error("Tween", "no runtime: the chain is not played");
    return {};
  }
  return s->Start(std::move(chain));
}
int Kill(const GameObject& target, bool complete) {
  TweenSystem* s = System();
  return s ? s->KillTarget(target, complete) : 0;
}
bool IsTweening(const GameObject& target) {
  TweenSystem* s = System();
  return s && s->IsTweening(target);
}
int ActiveCount() {
  TweenSystem* s = System();
  return s ? s->ActiveCount() : 0;
}
}  // namespace Tweens

// ---------------------------------------------------------------- handles and chains

bool TweenHandle::IsActive() const {
  // Ids are counted up and not reused, so an old handle cannot match a newer tween.
  TweenSystem* s = System();
  return id_ && s && s->IsActive(id_);
}
void TweenHandle::Kill(bool complete) {
  if (TweenSystem* s = System(); s && id_) s->Kill(id_, complete);
}

TweenChain& TweenChain::Then(TweenSpec settings) {
  steps_.push_back({std::move(settings)});
  return *this;
}
TweenChain& TweenChain::With(TweenSpec settings) {
  // With on an empty chain opens the first step, so back() has something to return.
  if (steps_.empty()) steps_.emplace_back();
  steps_.back().push_back(std::move(settings));
  return *this;
}
// The call takes no time, so the next step still gets the frame time that was left when it ran.
TweenChain& TweenChain::ThenCall(std::function<void()> fn) { return Then(Tweens::Call(std::move(fn))); }
TweenChain& TweenChain::ThenWait(float seconds, bool unscaled) {
  // SetUnscaled returns a reference to the temporary spec, which is copied into Then's parameter
  // before the temporary dies.
  return Then(Tweens::Wait(seconds).SetUnscaled(unscaled));
}
