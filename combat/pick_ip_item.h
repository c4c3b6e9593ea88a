// PickIpItem: a mission pick-up, a trigger volume. The hero on foot touching it reveals the end
// point, takes the pick-up off the minimap and hides it. A car driving through does nothing.
#pragma once

#include "platform/engine.h"

class PickIpItem : public Behaviour {
 public:
  Ref<GameObject> End_point;  // revealed by the pick-up

  void OnTriggerEnter(Collider& other) override;
  static void Describe(ClassInfo<PickIpItem>& c);
};
