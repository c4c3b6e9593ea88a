// HealthController: the health of the hero and of every enemy fought hand to hand. Damage comes in
// through HealthDeduct only, gated by a one-second hit latch; it drives the hit and death animation
// parameters, the health bar, the kill reward and, for the hero, the level failure.
#pragma once

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

class HealthReports;
class KitHealth;

class HealthController : public Behaviour {
  // The every-frame mirror's own state, first in the object beside the dispatch flags: a scene
  // mirrors a thousand enemies a frame, and each line an enemy's mirror touches costs a miss.
  // The object's kit health, by a weak handle (read every frame without touching the object);
  // while there is none, looked up again only when the object's components change.
  Ref<KitHealth> kit_;
  uint64_t kitLookedUpAt_ = ~uint64_t(0);  // the components' version at the last lookup
  float seenKitHealth_ = -1;               // the kit health at the last mirror; -1 before the first

 public:
  Ref<GameObject> playerMouth;  // not read
  // Current health, never below 0 after a deduction. Where the object carries the kit health
  // component it is replaced by the kit's current health every frame.
  float power = 0;
  float total_power = 0;  // full health, taken from power at start; the enemy bar's divisor
  // A non-hero's bar: an image whose fill shows the fraction, or any object whose x scale does.
  // Hidden when its owner dies.
  Ref<GameObject> healthBar;
  // Optional: the part of the bar whose x scale shows the fraction instead of the bar itself, so
  // a backing drawn beside it stays whole (its origin at the fill's left end: it shrinks to there).
  Ref<GameObject> healthBarFill;
  int reward = 0;         // paid when this object dies
  bool isHit = true;      // latch: a deduction is taken only while true
  bool isPlayer = false;  // this object is the hero
  bool isDead = false;    // death has been handled
  // The scene's level controller (a HealthReports), found at start (again when gone).
  Ref<Behaviour> hud;
  Ref<AudioSource> deathSound;
  Ref<AudioSource> powerUpSound;  // not read
  Ref<Animation> anim;            // the object's own, taken at start
  EventList onDamage;             // after every accepted deduction (hit effects, camera shake)
  bool killCounted = false;       // this enemy's kill is in Constants.enemiesKilled

  void Start() override;
  void Update() override;  // mirrors the kit health

  // The one damage entry point: `damage` (>= 0) off power, unless the latch is closed.
  void HealthDeduct(float damage);
  void DisableIsHit();  // the delayed call that reopens the latch after 1 s
  // Adds this enemy's kill to the level's count unless it is already counted; whichever death
  // comes first counts, and only once. True when it counted now.
  bool CountKill();
  // Another death (the fighter AI's bullet death) took this object: no death here runs after it.
  void ClaimDeath() { isDead = true; }
  // A non-hero's bar shows whichever of its healths is nearer the end: this one, or the fighter
  // AI's bullet health, so the gun's hits move the bar as the fists' do.
  void ShowBar();

  static void Describe(ClassInfo<HealthController>& c);

 private:
  Sequence PlayerGap();       // the hero's death: hide the controls, 3 s, fail the level
  Sequence CountAndRemove();  // an enemy's death: 5 s, one kill, the body removed
  // The level controller: `hud`, or the active scene's once that one is gone (a hero kept across
  // a load outlives the controller it started with).
  HealthReports& Hud();
  // The death steps: whichever of the deduction and the kit health reaching 0 comes first.
  void Die();
  // The object's kit health, looked up again only when its components change.
  KitHealth* Kit();
};
