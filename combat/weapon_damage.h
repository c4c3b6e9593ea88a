// WeaponDamage: a weapon's trigger volume. It damages the objects of one tag that enter it, through
// their HealthController, and reports the cars it touches.
#pragma once

#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

class WeaponDamage : public Behaviour {
 public:
  std::string OtherTag;           // tag of the objects it damages
  float damage = 0;               // per accepted hit
  Ref<AudioSource> CarExplosion;  // played when it wrecks a traffic car
  bool wrecksCars = true;         // false for fists and feet: they leave cars alone

  void OnTriggerEnter(Collider& other) override;

  static void Describe(ClassInfo<WeaponDamage>& c);
};
