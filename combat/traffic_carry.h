// How a traffic car far from the player is carried along its way (see TrafficCar): its body
// kinematic, moved toward the point its driver steers for at the speed its driver would pick,
// round turns no tighter than the car can take, and stopped short of anyone walking in its way,
// since the physics stops nothing for a kinematic body. Out of the main camera's sight it moves
// in strides of several physics steps, each one move of its body, so that a far car costs little.
#pragma once

#include <optional>

#include "platform/engine.h"
#include "platform/kits/car_controller.h"

class TrafficCarry {
 public:
  // Physics steps one stride covers while no camera may see the car.
  static constexpr int kUnseenStride = 5;

  // Starts carrying the car as it stands: its level heading, its speed along it (m/s, from
  // `velocity`), and the height it rides at on its wheels.
  void Begin(const Transform& car, Vec3 velocity);
  // Adds a physics step of `dt` seconds to the time the next move covers, and says whether the
  // car moves now: on every step while the main camera may see it, else once a stride.
  bool StepDue(const Transform& car, float dt);
  // Moves the car over the time gathered since its last move: toward `aim` (world space) at up to
  // `wantedMs` (m/s), reached at the carried rates of gathering speed and braking.
  void Move(Transform& car, const CarController& controller, Vec3 aim, float wantedMs);

  float SpeedMs() const { return speed_; }
  Vec3 Velocity() const { return heading_ * speed_; }
  Vec3 Spin() const { return Vec3::Up() * turnRate_; }  // rad/s, positive turning right
  // Metres from the bumper to the walker it waits for or slows for, as last seen; none: clear.
  std::optional<float> GapAhead() const { return gapAhead_; }

 private:
  void LookOut(const CarController& controller, float dt);

  Vec3 heading_;
  float speed_ = 0;
  float turnRate_ = 0;
  float rideHeight_ = 0;
  float gathered_ = 0;  // seconds the next move covers
  int unseenSteps_ = 0;
  float untilLook_ = 0;  // seconds
  std::optional<float> gapAhead_;
};
