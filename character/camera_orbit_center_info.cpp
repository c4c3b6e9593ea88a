/*
 * Registers the three camera offsets by name with the class system, on top of what Behaviour
 * describes.
 */
#include "character/camera_orbit_center_info.h"

void CameraOrbitCenterInfo::Describe(ClassInfo<CameraOrbitCenterInfo>& c) {
  c.Inherit<Behaviour>()
      .Field("closeOffset", &CameraOrbitCenterInfo::closeOffset)
      .Field("zoomOffset", &CameraOrbitCenterInfo::zoomOffset)
      .Field("normalOffset", &CameraOrbitCenterInfo::normalOffset);
}
REGISTER_CLASS(CameraOrbitCenterInfo);
