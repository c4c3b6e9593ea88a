#include "combat/enter_car.h"

#include "character/interaction.h"
#include "combat/play_buttons_hander.h"

namespace {
void Offer(bool offered) {
  if (PlayButtonsHander* buttons = PlayButtonsHander::Instance.Get())
    if (GameObject* in = buttons->CarIn.Get(); in && in->ActiveSelf() != offered) in->SetActive(offered);
  if (Interaction* bridge = Interaction::Instance.Get()) bridge->EnterFlag = offered;
}
}  // namespace

void EnterCar::OnTriggerStay(Collider& other) {
  if (other.GetGameObject().Tag() != "Player") return;
  Interaction* bridge = Interaction::Instance.Get();
  // A car that starts to roll takes its offer back, so the button means "this car stands".
  Offer(!bridge || bridge->CurrentCarStands());
}

void EnterCar::OnTriggerExit(Collider& other) {
  if (other.GetGameObject().Tag() == "Player") Offer(false);
}

void EnterCar::Describe(ClassInfo<EnterCar>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(EnterCar);
