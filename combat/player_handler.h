// PlayerHandler: the hero's fire handler. Its static slot holds the first one created in the scene;
// the kit's bullet hands its hits to Fire, which turns a hit on a fighter enemy into gun damage.
#pragma once

#include "platform/engine.h"
#include "platform/per_run.h"

class PlayerHandler : public Behaviour {
 public:
  // The first PlayerHandler created while the slot was empty (or held a destroyed one).
  static inline SingletonSlot<PlayerHandler> Instance;

  void OnCreate() override;
  // Bound to the kit bullet's hit event: a hit on an "Enemy" object that takes shots (the fighter
  // AI) deals the bullet's maximum damage there; any other hit, or a call outside a bullet's hit
  // report, does nothing.
  void Fire();

  static void Describe(ClassInfo<PlayerHandler>& c);
};
