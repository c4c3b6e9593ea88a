#include "combat/enter_car.h"

#include "character/interaction.h"
#include "combat/play_buttons_hander.h"

namespace {
void ShowCarIn(bool shown) {
  if (PlayButtonsHander* buttons = PlayButtonsHander::Instance.Get())
    if (GameObject* in = buttons->CarIn.Get(); in && in->ActiveSelf() != shown) in->SetActive(shown);
}
void Offer(bool offered) {
  ShowCarIn(offered);
  if (Interaction* bridge = Interaction::Instance.Get()) bridge->EnterFlag = offered;
}
}  // namespace

void EnterCar::OnTriggerStay(Collider& other) {
  if (other.GetGameObject().Tag() != "Player") return;
  // Once pressed the offer stands for the bridge, but the hero's last moments on foot show no
  // button again.
  if (PlayButtonsHander* buttons = PlayButtonsHander::Instance.Get(); buttons && buttons->CarFlag) {
    ShowCarIn(false);
    return;
  }
  // A car that starts to roll takes its offer back, so the button means "this car stands".
  Interaction* bridge = Interaction::Instance.Get();
  Offer(!bridge || bridge->CurrentCarStands());
}

void EnterCar::OnTriggerExit(Collider& other) {
  if (other.GetGameObject().Tag() == "Player") Offer(false);
}

void EnterCar::Describe(ClassInfo<EnterCar>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(EnterCar);
