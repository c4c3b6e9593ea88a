// SpecialAttackState: the level controller's special-attack press flag, for the recharge display in
// combat code. The level controller implements it.
#pragma once

class SpecialAttackState {
 public:
  // Set by a special-attack press; the display clears it once it has shown the cover.
  virtual bool& SpecialAttackPressed() = 0;

 protected:
  ~SpecialAttackState() = default;
};
