// A car body's own physics beside its driving controller: the engine switch with its headlights,
// a hover mode that holds the body at a height above the ground by a buoyancy force and lets the
// keys push and turn it, a jump, and the kill of a framework character struck above fatal speed.
// While the engine is off only the visual model follows the body.
#pragma once

#include "character/camera_controller.h"
#include "platform/engine.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/car_lamps.h"
#include "platform/physics.h"

class CarPhysics : public Behaviour {
 public:
  static constexpr float waterDensity = 1000;  // of the medium the buoyancy formula displaces

  Ref<Transform> visual;  // optional: the model kept on the body's pose
  bool engineOn = false;
  Ref<CameraController> cameraController;  // its forward steers the hovering car
  int mask = -1;                           // layers the hover ray may hit (bits; -1 all)
  float density = 500;                     // the car's; 500 makes the full lift twice the weight
  Vec3 localArchimedesForce;               // the full lift, N, computed at creation
  float forceMultiplyer = 0;               // N per held push key
  float rotateSmoothness = 1;              // turning time constant, recomputed while hovering
  float levitationHeight = 0;              // metres above the ground, never below 0
  bool isMove = false;                     // a hover key is held
  Vec3 horizontalForward;                  // the heading the hovering car turns toward
  float fatalSpeed = 0;                    // m/s above which a struck framework character dies
  bool floatingCar = false;                // hover mode
  Vec3 jumpForce;                          // N, one physics step's worth per press
  Ref<CarController> drivingController;
  Ref<GameObject> headlights;  // shown while the engine runs
  Ref<CarLamps> lamps;         // optional: the lamps' glow, lit while the engine runs
  // The level lets this car hover: without it the F key does nothing (players' cars keep it off).
  bool hoverAllowed = false;

  // Engine on: the controller takes the player's input, the engine sound starts, lights on.
  void StartEngine();
  // Engine off: control released, the engine sound fades out, lights off.
  void OffEngine();

  void OnCreate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  static void Describe(ClassInfo<CarPhysics>& c);

 private:
  void Hover(Rigidbody& body);
  void PushByKeys(Rigidbody& body);
  void TurnToHeading(Rigidbody& body);
  void SetEngine(bool on);
  Rigidbody& Body();

  Ref<Rigidbody> body_;
};
