// CheckPoint: a mission's start or end point, a trigger volume. The hero on foot or a car entering
// it runs the operations designers bound to it; an entering car is stopped first (brake 1, frozen
// body). Anything else entering does nothing.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine.h"

class CheckPoint : public Behaviour {
 public:
  EventList OnCheckPoint_Enter;  // run in order on every qualifying entry

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;
  static void Describe(ClassInfo<CheckPoint>& c);

 private:
  // The object a collider belongs to for the mission: the one holding its body, else its own.
  static GameObject& EntrantOf(Collider& collider);
  // Objects inside and how many of their colliders overlap: an object with several colliders (the
  // hero's body and its hit sphere) enters once, or an end point would pay twice.
  std::vector<std::pair<Ref<GameObject>, int>> inside_;
};
