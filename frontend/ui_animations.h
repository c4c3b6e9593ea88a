// Motion for menu widgets over the tween facility: a panel that pops in and wobbles (OnAnimation),
// a button that pulses without end (ButtonAnimation) and a text that bounces in and away
// (TextAnim). Kept together: each is one operation building one tween or chain.
#pragma once

#include "platform/engine.h"
#include "platform/tween.h"

class OnAnimation : public Behaviour {
 public:
  Ref<GameObject> Panel;  // the panel to open
  Ref<GameObject> BG;     // its background, which scales and wobbles
  Ref<GameObject> cross;  // its close button, which grows in last

  // Durations of the chain, seconds: the background's scale, each wobble, the close button.
  static constexpr float kPopSeconds = 2.0f;
  static constexpr float kWobbleSeconds = 0.2f;
  static constexpr float kCrossSeconds = 3.0f;

  // Shows the panel, then in turn: the background scales to 0.8, this object's rotation is reset
  // and the background wobbles (-1, -3, -17), 0, (1, 3, 17), 0 degrees, all in scaled time; last
  // the close button scales to 1 in unscaled time (so it grows even while the game is paused).
  // Another call while a chain runs starts a second chain on the same objects.
  void OnPanelClick();

  static void Describe(ClassInfo<OnAnimation>& c);
};

class ButtonAnimation : public Behaviour {
 public:
  Ref<GameObject> OfferBtn;

  // Shows the button and pulses its uniform scale to 1 and back over 1 s each way, without end.
  void OnButttonAnim();

  static void Describe(ClassInfo<ButtonAnimation>& c);
};

class TextAnim : public Behaviour {
 public:
  Ref<GameObject> MyText;

  void Start() override;  // OnText
  // Bounces the text's local height (y) to 80 over 3 s, then to 725 over 3 s (out-bounce easing,
  // unscaled time).
  void OnText();

  static void Describe(ClassInfo<TextAnim>& c);
};
