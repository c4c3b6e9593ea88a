// OnTakedamage: a character's hit effect and hit sound, bound by scene data to a damage event.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/rendering.h"

class OnTakedamage : public Behaviour {
 public:
  Ref<ParticleEffect> Effect;  // copied at Head, then played itself
  Ref<GameObject> Head;        // where the copy appears
  Ref<AudioSource> HitSound;

  void OnDamage();

  static void Describe(ClassInfo<OnTakedamage>& c);
};
