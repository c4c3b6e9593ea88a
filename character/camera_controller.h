// The framework character's third-person camera. It orbits an orbit point with the yaw and pitch
// that drags on its touch field give, pulls in at once when geometry comes between its pivot and
// itself (and eases back out), keeps an aim point on whatever the view centre meets, and blends
// field of view and offset between a normal and a zoomed setting. The orbit point hangs under an
// orbit centre that others switch (a car door to the seat's centre and back).
#pragma once

#include "character/camera_orbit_center_info.h"
#include "character/fixed_touch_field.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"

class CameraController : public Behaviour {
 public:
  Ref<FixedTouchField> touchField;                // designer-set: the drag area
  Ref<Transform> orbitCenter;                     // the orbit point, "Orbit Center", made at creation
  Ref<CameraOrbitCenterInfo> currentOrbitCenter;  // designer-set: the centre used at creation
  Ref<Transform> cameraTarget;                    // the aim point, given by the character at its creation
  Vec3 camOffset = {0, 0, -2.4f};                 // camera offset from the orbit point, in the aim rotation
  Vec3 closeOffset = {0.5f, 0, 0};                // pivot offset from the orbit point, in the yaw rotation
  Vec3 zoomOffset = {0.5f, 0.3f, -2.4f};
  Vec3 normalOffset = {0, 0, -2.4f};
  Vec3 NEWcloseOffset, NEWzoomOffset, NEWnormalOffset;  // goals of the blend to a new centre
  float horizontalAimingSpeed = 270;                    // degrees per second at full input
  float verticalAimingSpeed = 270;
  float maxVerticalAngle = 89;
  float minVerticalAngle = -89;
  float mouseSensitivity = 1;
  float sensitiveness = 1;  // recomputed every frame from the field of view
  int mask = -1;            // layers the camera rays may hit (bits; -1 all)
  float normalFieldOfView = 60;
  float zoomFieldOfView = 20;
  float zoomSmooth = 8;  // blend rate of field of view and offset, per second
  float angleH = 0;      // yaw, degrees, not wrapped
  float angleV = 0;      // pitch, degrees, positive looks up
  Ref<Transform> cam;
  float maxCamDist = 1;  // distance from the pivot, smoothed; 3 at creation
  Ref<Camera> cameraComponent;
  bool isControllable = true;
  bool isZoom = false;
  // Seconds over which a new orbit centre's offsets and place are blended in; 0 snaps.
  float orbitBlendTime = 0.5f;

  // Hangs the orbit point under `newOrbitCenter` (keeping its world place) and records the
  // centre's offsets as the blend goals, then blends to them over orbitBlendTime.
  void ChangeOrbitCenter(CameraOrbitCenterInfo* newOrbitCenter);
  // Moves the orbit point onto its centre and the offsets onto their goals over `time` seconds.
  void LerpOrbitCenter(float time);
  void AddTilt(float horizontalTilt, float verticalTilt);

  void OnCreate() override;
  void AfterUpdate() override;
  static void Describe(ClassInfo<CameraController>& c);

 private:
  void InputStep(float dt);
  Sequence OrbitBlend(float time);
  SequenceId blend_;
  bool blending_ = false;
};
