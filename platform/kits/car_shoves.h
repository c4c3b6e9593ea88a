// What a car shoved out of its path (see car_bumper.h), kept so that game code can tell a brush at
// walking pace from a hit at speed: whom, how fast the car was going, and which way.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics.h"

// The car body's outline on the ground, in its own frame (see FootprintOf in car_bumper.h).
struct CarFootprint {
  float halfWidth = 0.9f;  // metres from the centre line to the body's side
  float front = 2.1f;      // metres from the car's origin to its front bumper
  float rear = 2.1f;       // metres from the car's origin to its rear bumper
};

// One body the car shoved from its path.
struct CarShove {
  Ref<Collider> body;
  float speed = 0;      // m/s: how fast the car was going its way when it met the body, >= 0
  Vec3 along;           // unit and level: the way the car was going (backwards while backing up)
  uint64_t serial = 0;  // counts up from 1 over one car's shoves: a reader keeps the last it saw
};

// The latest shoves of one car, oldest first. Readers run once a frame while several physics steps
// may pass in between, so a shove stays in the log for the next kKept shoves, not for one step.
class CarShoveLog {
 public:
  static constexpr size_t kKept = 16;
  void Add(std::vector<CarShove> shoves);
  const std::vector<CarShove>& Recent() const { return recent_; }

 private:
  std::vector<CarShove> recent_;
  uint64_t serial_ = 0;
};
