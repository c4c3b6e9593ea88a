// MonsterPlayer: the monster form's ground pound. While the monster is in the air after a jump,
// every enemy that its trigger volume touches loses 50 kit health per physics step, and each such
// contact leaves a ground crack under the monster two seconds later, with a burst and a thud.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/kits/hero_motor.h"
#include "platform/physics.h"

class MonsterPlayer : public Behaviour {
 public:
  Ref<GameObject> JumpAnim;    // not read
  TemplateAsset Effect;        // the burst created at each crack
  bool Once = false;           // not read
  Ref<GameObject> other;       // not read
  Ref<AudioSource> JumpSound;  // the thud of each crack
  Ref<GameObject> Crack;       // the ground-crack decal moved under the monster and shown

  // Every physics step of contact, the first included, reports a stay.
  void OnTriggerStay(Collider& touching) override;
  void OnEnable() override { stoodSinceShown_ = false; }
  void Update() override;

  static void Describe(ClassInfo<MonsterPlayer>& c);

 private:
  Sequence StartCrack();
  // Whether the kit reports the monster in the air after a jump or a fall. Just after the switch
  // it has not yet been on the ground, which the kit does not tell from the air.
  bool Airborne(const HeroMotor& motor) const { return stoodSinceShown_ && !motor.IsGrounded(); }

  bool stoodSinceShown_ = false;  // the kit has reported it on the ground since it was shown
};
