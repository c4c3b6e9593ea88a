// PatrolGuard: the scene side of a patrol-and-hunt guard, beside its SimpleEnemyAIBehavior. It
// points the AI at the hero (or at the monster form while the hero is away), lays the guard's
// route out in the world, plays the walk and strike clips, lands each strike on the hero's kit
// health, takes the hero's bullets into the guard's HealthController and stops the AI when the
// guard dies (the HealthController counts the kill and removes the body). A car that knocks it down
// holds its AI until it gets up again.
#pragma once

#include "combat/car_hit_receiver.h"
#include "combat/shot_receiver.h"
#include "common/level_intro.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

class SimpleEnemyAIBehavior;

class PatrolGuard : public Behaviour, public ShotReceiver, public CarHitReceiver {
 public:
  Ref<SimpleEnemyAIBehavior> ai;
  Ref<Animation> animator;       // "move" (bool), "attack" (trigger)
  Ref<AudioSource> audioSource;  // plays the play buttons' hurt clips
  // The route's waypoints ride in the guard's template under this object; at start it is set
  // loose in the world, so the points stay where the level put them while the guard walks.
  Ref<GameObject> route;
  float strikeDamage = 5;  // what one strike takes off the hero's kit health
  // A strike starts only with the target this close, and lands only if it is still within reach
  // (plus a step) when the blow falls.
  float reach = 2.2f;

  void Start() override;
  void Update() override;
  // Bound to the strike clip's blow.
  void GuardStrike(float a);
  void DamageEnemy(Vec3 point, Vec3 normal, int damage) override;
  void KnockedDownByCar(float seconds) override;
  bool KnockedDown() const { return knocked_.Down(); }

  static void Describe(ClassInfo<PatrolGuard>& c);

 private:
  void KeepTarget();
  bool TargetWithin(float distance) const;
  bool HoldsOff() const;  // the level's intro is showing: the guard walks its round, blind

  bool GetUpAfterKnockdown();  // false while it still lies

  KnockdownClock knocked_;  // lying after a car's hit
  bool stopped_ = false;    // dead: the AI stopped and the route gone
  float seenTick_ = -1;     // the attack clock's last tick that this guard answered
  // The level's intro (found at start); introLevel_ is read only while intro_, the same object,
  // is alive.
  Ref<Behaviour> intro_;
  LevelIntro* introLevel_ = nullptr;
  AnimatorParameter move_{"move"};  // written every frame: its place in the controller is kept
};
