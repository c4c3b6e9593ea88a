// The framework character's death: its health, the kill request others set, and the orbit
// centre the camera turns to over the fallen body.
#pragma once

#include "character/camera_orbit_center_info.h"
#include "platform/engine.h"

class Character;

class CharacterRagdollController : public Behaviour {
 public:
  Ref<Character> character;
  bool isAlive = true;
  bool killTrigger = false;  // request to die at the next after-frame step
  Vec3 velocity, newpos, oldpos;
  float health = 100;  // below 0 the character dies
  Ref<CameraOrbitCenterInfo> deadCameraOrbitCenter;

  static void Describe(ClassInfo<CharacterRagdollController>& c);
};
