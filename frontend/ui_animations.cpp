/*
 * Builds tweens and hands them to the tween player, so each operation returns at once while the
 * motion runs on over later frames. Steps that must follow one another are either links of one
 * chain or started from a completion callback. Each tween or chain names its component as owner.
 */
#include "frontend/ui_animations.h"

// ---------------------------------------------------------------- OnAnimation

void OnAnimation::OnPanelClick() {
  Panel->SetActive(true);
  Transform& bg = BG->GetTransform();
  Transform& own = GetTransform();
  TweenChain chain;
  // At normal time scale the close button starts growing after 2.0 + 4 x 0.2 = 2.8 s and the chain
  // ends at 5.8 s. The callback may capture own by reference because it refers to the transform
  // itself, not to a local of this method.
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

// ---------------------------------------------------------------- ButtonAnimation

void ButtonAnimation::OnButttonAnim() {
  OfferBtn->SetActive(true);
  // The pulse runs between the button's scale at the call and 1, so a button already at scale 1
  // shows no motion.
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

// ---------------------------------------------------------------- TextAnim

void TextAnim::Start() { OnText(); }

void TextAnim::OnText() {
  Transform& text = MyText->GetTransform();
  Tweens::Play(Tweens::LocalMoveAxisTo(text, TweenAxis::Y, 80, 3)
                   .SetEase(Ease::OutBounce)
                   .SetUnscaled()
                   .SetOwner(this)
                   .OnComplete([this, &text] {
                     // Started only on completion, so the two moves never compete for the same y;
                     // together they take 6 s.
                     Tweens::Play(Tweens::LocalMoveAxisTo(text, TweenAxis::Y, 725, 3)
                                      .SetEase(Ease::OutBounce)
                                      .SetUnscaled()
                                      .SetOwner(this));
                   }));
}

void TextAnim::Describe(ClassInfo<TextAnim>& c) {
  c.Inherit<Behaviour>().Field("MyText", &TextAnim::MyText).Op("OnText", &TextAnim::OnText);
}
REGISTER_CLASS(TextAnim);
