// The car kit's controller: a four-wheeled car on the raycast vehicle, driven by throttle, steer,
// brake and handbrake inputs. The engine pulls by a force curve over speed (so the curve's end is
// the car's top speed); braking stops the car from top speed within `brakeDistance`; holding
// brake at a standstill engages reverse, and throttle at a standstill the forward gear again.
// Steering narrows with speed, an anti-roll bar keeps hard turns on four wheels, and a car left on
// its side or roof rights itself after `selfRightDelay` seconds. Only a car whose `controlled`
// flag is set reads the player's car controls; other cars take their inputs from whoever writes
// them (the computer driver). Wheel meshes, when given, spin with their wheel and steer.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/kits/car_shoves.h"
#include "platform/kits/raycast_car.h"
#include "platform/physics.h"

class CarControls;

struct CarWheel {
  Vec3 position;        // where the wheel's suspension meets the body, in the car's frame
  bool steers = false;  // a front wheel
  bool driven = false;  // the engine pulls on it
  Ref<Transform> mesh;  // optional: placed at the wheel each frame, spinning and steering
  static void Describe(ClassInfo<CarWheel>& c);
};

class CarController : public Behaviour {
 public:
  // --- designer-set ---
  std::vector<CarWheel> wheels;
  float wheelRadius = 0.36f;       // metres
  float suspensionRest = 0.3f;     // metres of spring below the mount at rest
  float suspensionTravel = 0.15f;  // metres the spring moves either way from rest
  float suspensionStiffness = 35;  // spring per metre per kg of car, 1/s²
  float suspensionDamping = 3.0f;  // rebound damping (compression damping is 3/4 of it)
  float tyreGrip = 2.2f;           // the most force a tyre takes, in units of its load
  float antiRoll = 25000;          // N per metre of travel difference across an axle
  std::vector<Vec2> torqueCurve = {{0, 7000}, {60, 5500}, {110, 2500}, {130, 0}};  // km/h -> N
  float reverseForce = 3500;                                                       // N
  float reverseSpeed = 25;                                                         // km/h at most backing up
  float brakeDistance = 55;        // metres to stop from top speed at full brake
  float handbrakeForce = 6000;     // N on the rear wheels
  float handbrakeGrip = 0.7f;      // rear tyre grip while the handbrake is held
  float rollingResistance = 250;   // N that slows a coasting car
  float airDrag = 0.4f;            // N per (m/s)²
  float steerAngle = 34;           // degrees at a standstill
  float steerAngleAtTopSpeed = 7;  // degrees at top speed
  float steerSpeed = 120;          // degrees per second the front wheels turn
  float selfRightDelay = 3;        // seconds on the side or roof before the car rights itself
  bool controlled = false;         // reads the player's car controls
  Ref<CarControls> controls;       // empty: the scene's car controls

  // --- inputs, written by the player's controls (when controlled) or a driver ---
  float throttle = 0;  // 0..1
  float steer = 0;     // -1 (left) .. 1 (right)
  float brake = 0;     // 0..1
  bool handbrake = false;

  // --- what the car reports ---
  float speed = 0;        // km/h, either way
  int gear = 1;           // 1 forward, -1 reverse
  float engineSpeed = 0;  // 0 idle .. 1 the top of a gear's range
  float skid = 0;         // 0 rolling .. 1 the tyres slide fully

  float Speed() const { return speed; }
  // A car at 1 km/h or less counts as standing.
  bool IsStanding() const { return speed <= kStandingSpeed; }
  float TopSpeed() const;  // km/h: where the force curve ends
  // Sets every input to rest with the handbrake on (a parked car).
  void Park();
  bool HasWheels() const { return car_.IsBuilt(); }
  // No one drives it: not controlled, no pedal, no steering, front wheels straight. A car left
  // alone goes to sleep once it rests (see RaycastCar::IsAwake) and wakes when given inputs.
  bool IsLeftAlone() const;
  bool IsAsleep() const { return car_.IsBuilt() && !car_.IsAwake(); }
  const RaycastCar& Vehicle() const { return car_; }
  // The body's footprint, as measured when the car was put on its wheels.
  const CarFootprint& Footprint() const { return footprint_; }
  // The character bodies lately shoved out of the car's path, oldest first.
  const std::vector<CarShove>& RecentShoves() const { return shoves_.Recent(); }

  static constexpr float kStandingSpeed = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
  void FixedStep() override;
  void AfterUpdate() override;
  static void Describe(ClassInfo<CarController>& c);

  // The engine's pull at `kmh` by the curve, N.
  float EngineForceAt(float kmh) const;

 private:
  bool EnsureVehicle();
  void ReadPlayer();
  void Drive(float dt);
  void HoldRoll();
  void RightIfFlipped(float dt);
  void Report();
  void ReportAsleep();

  RaycastCar car_;
  CarShoveLog shoves_;
  CarFootprint footprint_;
  Rigidbody* body_ = nullptr;
  float steerNow_ = 0;    // degrees
  float flippedFor_ = 0;  // seconds
};
