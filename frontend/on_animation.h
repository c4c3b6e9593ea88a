// OnAnimation: a panel that pops in, wobbles, and grows its close button last.
#pragma once

#include "platform/engine.h"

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
