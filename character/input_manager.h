// The framework character's command state: what the user currently asks the character to do.
// The character reads it every frame it obeys the user; the keys, buttons and touch controls
// that fill it are mapped by the car-entry bridge.
#pragma once

#include "platform/engine.h"

class Character;

class InputManager : public Behaviour {
 public:
  Ref<Character> character;
  float vertical = 0;    // forward command in the animation's speed units (1.522809 walk)
  float horizontal = 0;  // sideways command, same units
  bool isMove = false;
  bool isAim = false;
  bool isShootHold = false;
  bool debugAimOn = false;              // keeps aiming on through control switches
  bool isCharacterControllable = true;  // the user's input produces commands

  static void Describe(ClassInfo<InputManager>& c);
};
