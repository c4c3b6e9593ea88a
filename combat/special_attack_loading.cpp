/*
 * Polls a press flag that lives in the level controller and turns it into an image's fill. The
 * flag is reached by reference, so clearing it here clears the controller's own copy.
 */
#include "combat/special_attack_loading.h"

#include "combat/special_attack_state.h"
#include "common/scene_lookup.h"

namespace {
constexpr float kDrainPerFrame = 0.001f;  // per frame, not per second: the drain follows the frame rate
}

void SpecialAttackLoading::Start() {
  hud = dynamic_cast<Behaviour*>(SceneLookup::FindBeside<SpecialAttackState>(*this));
}

void SpecialAttackLoading::Update() {
  bool& pressed = SceneLookup::Required(dynamic_cast<SpecialAttackState*>(hud.Get())).SpecialAttackPressed();
  Image& cover = *loadingCover;
  if (cover.FillAmount() > 0 && !pressed) {
    cover.SetFillAmount(cover.FillAmount() - kDrainPerFrame);
  } else {
    // A press also lands here, whatever fill is left: at 0.4 the cover goes back to 1 before the
    // block below shows it, so the drain restarts in full.
    cover.GetGameObject().SetActive(false);
    cover.SetFillAmount(1);
  }
  if (pressed) {
    cover.GetGameObject().SetActive(true);
    pressed = false;
  }
}

void SpecialAttackLoading::Describe(ClassInfo<SpecialAttackLoading>& c) {
  c.Inherit<Behaviour>()
      .Field("loadingCover", &SpecialAttackLoading::loadingCover)
      .Field("hud", &SpecialAttackLoading::hud);
}
REGISTER_CLASS(SpecialAttackLoading);
