// ShotReceiver: what a fighter enemy offers the hero's gun. The fire handler looks for it on the
// object a shot hit, so the gun's damage reaches the enemy without combat code knowing its AI.
#pragma once

#include "platform/base/math.h"

class ShotReceiver {
 public:
  // A bullet hit this object at `point` (world) on a surface facing `normal`, for up to `damage`.
  virtual void DamageEnemy(Vec3 point, Vec3 normal, int damage) = 0;

 protected:
  ~ShotReceiver() = default;
};
