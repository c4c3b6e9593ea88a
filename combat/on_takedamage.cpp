#include "combat/on_takedamage.h"

#include "platform/animation.h"

void OnTakedamage::OnDamage() {
  // An unseen fighter may not have been posed: the head is placed as the clips have it now.
  if (Animation* a = Animation::Posing(Head->GetTransform())) a->PoseNow();
  // The copy goes once the effect could have played out, so repeated hits leave nothing behind.
  GameObject* copy = Instantiate(Effect->GetGameObject(), Head->GetTransform().Position(), Quat::Identity());
  if (copy) Destroy(copy, Effect->duration + Effect->lifetime);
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
