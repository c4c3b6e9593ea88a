// The third-person kit's health component: a character's current and maximum health, the dead
// flag, a notification on every change made through it, and an event list fired the moment the
// health reaches 0 (a scene binds it to whatever ends the level).
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/events.h"

class KitHealth : public Behaviour {
 public:
  // --- designer-set ---
  float maxHealth = 100;      // full health, > 0
  float currentHealth = 100;  // 0..maxHealth. Writing the field directly raises no notification.
  bool isDead = false;        // set when the health reaches 0; cleared only by writing it directly
  EventList onHealthChanged;  // after every change made by TakeDamage or AddHealth
  EventList onDead;           // once per death, right after the change that reached 0

  // Lowers the health by `amount` (>= 0; a negative or non-finite amount is refused with a log
  // line), never below 0. Ignored while dead. Raises onHealthChanged, then onDead when it hit 0.
  void TakeDamage(float amount);
  // Raises the health by `amount` (>= 0, refused otherwise), never above maxHealth. Ignored while
  // dead. Raises onHealthChanged.
  void AddHealth(float amount);

  // The kit health component created first among the live ones of the loaded scenes (kept objects
  // included), or nullptr. A component is created when its object first becomes active, so of a
  // scene's hidden heroes only the one shown counts.
  static KitHealth* FirstInScene();

  void OnCreate() override;
  static void Describe(ClassInfo<KitHealth>& c);

 private:
  uint64_t creationOrder_ = 0;  // 0 until created; then the run's count of created ones
};
