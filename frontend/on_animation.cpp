/*
 * Opens a panel through one tween chain whose steps run in turn.
 */
#include "frontend/on_animation.h"

#include "platform/tween.h"

void OnAnimation::OnPanelClick() {
  Panel->SetActive(true);
  Transform& bg = BG->GetTransform();
  // `own` is itself a reference, so the lambda's by-reference capture reaches the transform and
  // not this function's stack; it stays usable after the return for as long as the object lives.
  Transform& own = GetTransform();
  TweenChain chain;
  // At time scale 1 the chain takes 2 + 4 * 0.2 + 3 = 5.8 s.
  chain.Then(Tweens::ScaleTo(bg, 0.8f, kPopSeconds))
      .ThenCall([&own] { own.SetRotation(Quat()); })
      .Then(Tweens::LocalRotateTo(bg, {-1, -3, -17}, kWobbleSeconds))
      .Then(Tweens::LocalRotateTo(bg, {0, 0, 0}, kWobbleSeconds))
      .Then(Tweens::LocalRotateTo(bg, {1, 3, 17}, kWobbleSeconds))
      .Then(Tweens::LocalRotateTo(bg, {0, 0, 0}, kWobbleSeconds))
      .Then(Tweens::ScaleTo(cross->GetTransform(), 1.0f, kCrossSeconds).SetUnscaled())
      .SetOwner(this);
  Tweens::Play(std::move(chain));
}

void OnAnimation::Describe(ClassInfo<OnAnimation>& c) {
  c.Inherit<Behaviour>()
      .Field("Panel", &OnAnimation::Panel)
      .Field("BG", &OnAnimation::BG)
      .Field("cross", &OnAnimation::cross)
      .Op("OnPanelClick", &OnAnimation::OnPanelClick);
}
REGISTER_CLASS(OnAnimation);
