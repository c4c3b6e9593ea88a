// An orbit centre of the character's camera: the node the orbit point hangs under, and the pivot
// and camera offsets the camera blends to while it follows this centre (the character's own
// centre, a car seat's centre, a fallen body's centre).
#pragma once

#include "platform/engine.h"

class CameraOrbitCenterInfo : public Behaviour {
 public:
  Vec3 closeOffset = {0.5f, 0, 0};        // pivot offset from the orbit point, in the yaw rotation
  Vec3 zoomOffset = {0.5f, 0.3f, -2.4f};  // camera offset while zoomed, in the aim rotation
  Vec3 normalOffset = {0, 0, -2.4f};      // camera offset otherwise

  static void Describe(ClassInfo<CameraOrbitCenterInfo>& c);
};
