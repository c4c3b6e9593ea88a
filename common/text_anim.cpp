/*
 * Plays a two-part bounce on a text's height, begun by Start or by calling OnText by name.
 */
#include "common/text_anim.h"

#include "platform/tween.h"

void TextAnim::Start() { OnText(); }

void TextAnim::OnText() {
  Transform& text = MyText->GetTransform();
  Tweens::Play(Tweens::LocalMoveAxisTo(text, TweenAxis::Y, 80, 3)
                   .SetEase(Ease::OutBounce)
                   .SetUnscaled()
                   .SetOwner(this)
                   .OnComplete([this, &text] {
                     // Started from the first move's completion, so the two run one after the
                     // other, 6 s in total, instead of both driving the same height at once.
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
