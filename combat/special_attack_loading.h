// SpecialAttackLoading: the special-attack button's recharge display. A press shows a full cover
// over the button, which drains by 0.001 of its fill a frame (1000 frames) and then hides.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class SpecialAttackLoading : public Behaviour {
 public:
  Ref<Image> loadingCover;  // its fill amount (0..1) shows the recharge left
  Ref<Behaviour> hud;       // the level controller (a SpecialAttackState), found at start

  void Start() override;
  void Update() override;

  static void Describe(ClassInfo<SpecialAttackLoading>& c);
};
