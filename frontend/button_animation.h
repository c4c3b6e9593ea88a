// ButtonAnimation: a button that is shown and pulses its scale without end.
#pragma once

#include "platform/engine.h"

class ButtonAnimation : public Behaviour {
 public:
  Ref<GameObject> OfferBtn;

  // Shows the button and pulses its uniform scale to 1 and back over 1 s each way, without end.
  void OnButttonAnim();

  static void Describe(ClassInfo<ButtonAnimation>& c);
};
