// A car's door as an interactive object: reaching it opens the door, moves the camera to the
// seat's orbit centre and seats the character's rig in the car so it rides along; interrupting it
// while the car (nearly) stands plays the get-out animation and gives the camera back.
#pragma once

#include <string>

#include "character/camera_orbit_center_info.h"
#include "character/interactive_object.h"
#include "platform/animation.h"

class InteractionCar : public InteractiveObject {
 public:
  Ref<Animation> frontLeftDoor;             // the door's clip player: triggers "DoorIn" and "DoorOut"
  Ref<Rigidbody> car;                       // the car's body, whose speed is read
  Ref<CameraOrbitCenterInfo> cameraCenter;  // the camera's centre while seated
  std::string animatorTriggerInterrupt;     // the character's get-out trigger
  bool isPassenger = false;
  // Optional: the handle the right hand reaches for from the start spot until the get-in clip lets go.
  Ref<Transform> doorHandle;
  // Below this speed (units per second) the character may get out.
  static constexpr float kLeaveSpeed = 5;

  void ReachInteraction(Character& character) override;
  void InterruptInteraction(Character& character) override;
  void RetrieveControlToCharacter(Character& character) override;
  static void Describe(ClassInfo<InteractionCar>& c);
};
