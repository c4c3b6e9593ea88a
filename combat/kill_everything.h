// KillEverything: the special-attack strike on a hero. Once armed by the level controller's special
// attack, the first enemy reported inside its trigger volume takes one blow of 50. Each enemy coming
// inside is logged once.
#pragma once

#include "platform/engine.h"

class KillEverything : public Behaviour {
 public:
  bool attack = false;  // armed: the next enemy contact takes the blow; no time limit

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  static void Describe(ClassInfo<KillEverything>& c);
};
