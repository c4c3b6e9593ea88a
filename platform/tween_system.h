// The tween phase, for the engine layer and its tests: the running tweens and chains, advanced
// once per frame. Behaviours use tween.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime.h"
#include "platform/tween.h"

// Advances tweens in the animation phase (after animation, before audio).
class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Runtime& runtime);
  ~TweenSystem() override;

  TweenHandle Start(TweenSpec settings);
  TweenHandle Start(TweenChain chain);
  bool IsActive(uint64_t id) const;
  void Kill(uint64_t id, bool complete);
  int KillTarget(const GameObject& target, bool complete);
  bool IsTweening(const GameObject& target) const;
  int ActiveCount() const;

  // Advances everything by the frame's scaled and unscaled time.
  void Animate(float dt) override;
  void Advance(float scaledDt, float unscaledDt);

 private:
  struct Running;
  struct Chain;
  // Advances one tween; returns the unused fraction of the frame once it has ended, else -1.
  float Step(Running& r, float scaledDt, float unscaledDt);
  void Begin(Running& r);
  void Apply(Running& r, float eased);
  void Complete(Running& r);  // jumps to the end value and runs the callback
  void RunCallback(const std::function<void()>& fn, const Ref<Behaviour>& owner, bool hasOwner);
  Running& Add(TweenSpec settings, uint64_t chainId);
  // Starts chain steps from the current one while they end at once; `fraction` is the unused part
  // of the frame handed to each new step.
  void StartStep(Chain& c, float fraction, float scaledDt, float unscaledDt);
  void AdvanceChain(Chain& c, float scaledDt, float unscaledDt);
  void CompleteChain(Chain& c);
  Chain* FindChain(uint64_t id) const;
  Running* FindRunning(uint64_t id) const;
  std::vector<std::unique_ptr<Running>> running_;
  std::vector<std::unique_ptr<Chain>> chains_;
  uint64_t nextId_ = 1;
};
