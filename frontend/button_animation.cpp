/*
 * Shows a button and starts a scale tween on it that swings back and forth; the loop count of -1
 * makes it repeat without end.
 */
#include "frontend/button_animation.h"

#include "platform/tween.h"

void ButtonAnimation::OnButttonAnim() {
  OfferBtn->SetActive(true);
  Tweens::Play(Tweens::ScaleTo(OfferBtn->GetTransform(), 1.0f, 1.0f)
                   .SetLoops(-1, LoopType::BackAndForth)
                   .SetOwner(this));
}

void ButtonAnimation::Describe(ClassInfo<ButtonAnimation>& c) {
  c.Inherit<Behaviour>()
      .Field("OfferBtn", &ButtonAnimation::OfferBtn)
      .Op("OnButttonAnim", &ButtonAnimation::OnButttonAnim);
}
REGISTER_CLASS(ButtonAnimation);
