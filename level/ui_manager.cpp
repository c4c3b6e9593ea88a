/*
 * Runs the screen fade as a timed sequence in which each step relies on fixed waits, not on a
 * signal from the tween.
 */
#include "level/ui_manager.h"

#include "platform/tween.h"

namespace {
constexpr float kFadeSeconds = 2.5f;
}  // namespace

void UIManager::OnCreate() { Instance.ClaimIfEmpty(this); }

void UIManager::ScreenFader() { StartSequence(FadeInOut()); }

Sequence UIManager::FadeInOut() {
  co_await Wait(1.0f);
  Fader->SetActive(true);
  Tweens::Play(Tweens::FadeTo(*FadeImg, 1, kFadeSeconds).SetOwner(this));
  // Must outlast kFadeSeconds: 3 s against 2.5 s leaves 0.5 s before the opposite fade starts.
  co_await Wait(3.0f);
  Tweens::Play(Tweens::FadeTo(*FadeImg, 0, kFadeSeconds).SetOwner(this));
  co_await Wait(3.0f);
  Fader->SetActive(false);
}

void UIManager::Describe(ClassInfo<UIManager>& c) {
  c.Inherit<Behaviour>()
      .Static("Instance", &Instance)
      .Field("Fader", &UIManager::Fader)
      .Field("FadeImg", &UIManager::FadeImg)
      .Op("ScreenFader", &UIManager::ScreenFader);
}
REGISTER_CLASS(UIManager);
