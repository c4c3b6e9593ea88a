#include "combat/on_takedamage.h"

void OnTakedamage::OnDamage() {
  Instantiate(Effect->GetGameObject(), Head->GetTransform().Position(), Quat::Identity());
  Effect->Play();
  HitSound->Play();
}

void OnTakedamage::Describe(ClassInfo<OnTakedamage>& c) {
  c.Inherit<Behaviour>()
      .Field("Effect", &OnTakedamage::Effect)
      .Field("Head", &OnTakedamage::Head)
      .Field("HitSound", &OnTakedamage::HitSound)
      .Op("OnDamage", &OnTakedamage::OnDamage);
}
REGISTER_CLASS(OnTakedamage);
