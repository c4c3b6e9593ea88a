#include "combat/weapon_damage.h"

#include "combat/health_controller.h"
#include "combat/traffic_car.h"
#include "platform/physics.h"

namespace {
constexpr std::string_view kTag = "WeaponDamage";
}

void WeaponDamage::OnTriggerEnter(Collider& other) {
  GameObject& object = other.GetGameObject();
  if (object.CompareTag(OtherTag)) {
    Log::Info(kTag, GetGameObject().Tag() + " has hit " + OtherTag);
    // A target without health is skipped; the weapon does nothing more for this contact.
    HealthController* health = object.GetComponent<HealthController>();
    if (!health) return;
    health->HealthDeduct(damage);
  }
  if (wrecksCars && object.CompareTag("Car")) {
    Log::Info(kTag, "Car hit");
    // Wrecking belongs to traffic cars, which bring their own wreck; other cars stay as they are.
    TrafficCar* traffic = object.GetComponent<TrafficCar>();
    if (!traffic || object.IsDestroyPending()) return;
    traffic->Wreck();
    if (CarExplosion) CarExplosion->Play();
  }
}

void WeaponDamage::Describe(ClassInfo<WeaponDamage>& c) {
  c.Inherit<Behaviour>()
      .Field("OtherTag", &WeaponDamage::OtherTag)
      .Field("damage", &WeaponDamage::damage)
      .Field("CarExplosion", &WeaponDamage::CarExplosion)
      .Field("wrecksCars", &WeaponDamage::wrecksCars);
}
REGISTER_CLASS(WeaponDamage);
