// The raycast vehicle under the car kit: Bullet's btRaycastVehicle on a dynamic body of the
// physics world, with wheel rays that pass through triggers and the car's own colliders. No
// Bullet type appears here; the car controller and the benchmarks reach the vehicle through it.
//
// Units: metres, seconds, newtons, radians for steering. The chassis frame is the body's: x right,
// y up, z forward.
#pragma once

#include <memory>
#include <vector>

#include "platform/bullet/physics_world.h"

struct RaycastWheelSetup {
  Vec3 connection;          // where the suspension meets the chassis, body frame
  float radius = 0.36f;     // > 0
  float restLength = 0.3f;  // suspension length at rest, > 0
  float maxTravel = 0.2f;   // furthest the spring compresses, metres
  bool front = false;
};

struct RaycastSuspension {
  float stiffness = 30;  // spring force per metre of compression per kg of car, 1/s²
  float compressionDamping = 2.4f;
  float relaxationDamping = 3.2f;
  float frictionSlip = 2.0f;   // tyre grip: the most force a wheel takes, in units of its load
  float rollInfluence = 0.1f;  // 0..1: how much of the side forces tips the body (1 is physical)
  float maxForce = 100000;     // newtons, the most one spring pushes with
};

struct RaycastWheelState {
  bool onGround = false;
  float compression = 0;  // 0 at full extension .. 1 at full travel
  float grip = 1;         // 1 rolling, less while the tyre slides
  Vec3 position;          // wheel centre, world space
  Quat rotation;          // spin and steering, world space
};

class RaycastCar {
 public:
  RaycastCar();
  ~RaycastCar();
  RaycastCar(const RaycastCar&) = delete;
  RaycastCar& operator=(const RaycastCar&) = delete;

  // Puts the wheels under the dynamic body `chassis`. False (logged) when the body is missing or
  // not dynamic. Any earlier vehicle is dropped first.
  bool Build(phys::World& world, phys::BodyId chassis, const std::vector<RaycastWheelSetup>& wheels,
             const RaycastSuspension& suspension);
  void Clear();
  bool IsBuilt() const;
  // Whether the vehicle stands on this very body (a rebuilt body gets a new handle).
  bool IsOn(phys::BodyId chassis) const;
  // Bodies the wheel rays pass through, besides triggers and the chassis (the car's other parts).
  void SetIgnored(const std::vector<phys::BodyId>& bodies);

  int WheelCount() const;
  // For the next Update: engine force on the wheel (N), the brake (N of holding force, 0 free
  // rolling) and the steering angle (radians, positive turning right).
  void SetWheelInput(int wheel, float engineForce, float brakeForce, float steer);
  void SetWheelGrip(int wheel, float frictionSlip);
  // Casts the wheels and applies suspension, drive, brake and tyre forces for a step of `dt`.
  void Update(float dt);
  RaycastWheelState Wheel(int wheel) const;
  // The same without placing the wheel: position and rotation stay unset. The contact, compression
  // and grip come from the last cast, so the per-step force code need not rebuild wheel poses.
  RaycastWheelState WheelContact(int wheel) const;
  // Speed along the body's forward axis, km/h (negative backing up).
  float ForwardSpeedKmh() const;

  // A car left alone falls asleep like any resting body: once it has been still (below
  // kRestSpeed m/s and kRestSpin rad/s) for the physics engine's rest time, the body stops being
  // simulated. A touch from a moving body, a push, a teleport or a velocity given wakes it; so
  // does Wake(), for a car that is given inputs. Kinematic bodies count as awake.
  bool IsAwake() const;
  void Wake();
  // A force (N) at a world point on the chassis for the next step, as a part of the car (its
  // anti-roll bar) pushes: it does not count as a disturbance that keeps the car from resting.
  void PushChassis(Vec3 force, Vec3 worldPoint);
  static constexpr float kRestSpeed = 0.15f;
  static constexpr float kRestSpin = 0.15f;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
