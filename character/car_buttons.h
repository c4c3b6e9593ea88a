// What the car-entry bridge reads of the level's play buttons: whether the hero is in a car and
// the car-out button. The play buttons (a layer above) extend this, so the bridge needs nothing
// of theirs beyond it.
#pragma once

#include "platform/engine.h"
#include "platform/per_run.h"

class CarButtons : public Behaviour {
 public:
  // The first one created while the slot is empty (or holds a destroyed one).
  static inline SingletonSlot<CarButtons> Current;

  bool CarFlag = false;    // true from the car-in press until the car-out press
  Ref<GameObject> CarOut;  // car-exit button, shown by the bridge while the seated car stands

  static bool InCar() { return Current && Current->CarFlag; }

  void OnCreate() override { Current.ClaimIfEmpty(this); }
  static void Describe(ClassInfo<CarButtons>& c);
};
