// HealthFill: a HUD bar whose fill follows a character's health, whichever form is on screen. The
// monster form's bar uses it: the level's slider for that form is set only when the form is taken,
// and a slider draws nothing, so the bar showed full from the first frame whatever the monster had
// left.
#pragma once

#include "platform/engine.h"
#include "platform/kits/kit_health.h"
#include "platform/ui.h"

class HealthFill : public Behaviour {
 public:
  Ref<KitHealth> health;  // read while its object is hidden too (the monster waits hidden)
  Ref<Image> fill;        // a Filled image: fill = current / max health, 0 when no health is set

  void AfterUpdate() override;
  static void Describe(ClassInfo<HealthFill>& c);
};
