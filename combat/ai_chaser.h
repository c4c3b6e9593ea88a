// AIChaser: a pursuer that gives up (disappears) the moment it comes within 3 units of the
// player's car. What moves it is its own business (for a car, ChasePlayerCar and the computer
// driver).
#pragma once

#include "platform/engine.h"

class AIChaser : public Behaviour {
 public:
  static constexpr float kCatchDistance = 3;  // units, inclusive

  void Update() override;
  static void Describe(ClassInfo<AIChaser>& c);
};
