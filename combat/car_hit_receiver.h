// CarHitReceiver: what an enemy offers a car that ran into it at speed. The car's knockdown looks for
// it on the body it hit, so the enemy goes down and gets up again without combat code knowing its AI.
#pragma once

#include <algorithm>

class CarHitReceiver {
 public:
  // A car knocked this enemy off its feet: it lies still for `seconds` (playing its knockdown), then
  // gets up and goes on as before. The blow's damage is already dealt; a dead enemy ignores this.
  virtual void KnockedDownByCar(float seconds) = 0;

 protected:
  ~CarHitReceiver() = default;
};

// The time a knocked-down enemy has left lying.
class KnockdownClock {
 public:
  void Start(float seconds) { left_ = std::max(0.0f, seconds); }
  bool Down() const { return left_ > 0; }
  // Counts `dt` seconds off; true on the step that the enemy gets up.
  bool GetsUp(float dt) {
    if (left_ <= 0) return false;
    left_ -= dt;
    if (left_ > 0) return false;
    left_ = 0;
    return true;
  }

 private:
  float left_ = 0;
};
