/*
 * Places the camera once per frame in AfterUpdate: input changes the angles, the angles give a
 * pivot and a wished position, a ray between them limits the distance, and a second ray from the
 * final position sets the aim point. Field of view and offset are blended last, so their new
 * values shape the next frame. Separately, OrbitBlend moves the close, normal and zoom offsets
 * toward the goals that ChangeOrbitCenter records, and `camOffset` in turn follows the normal or
 * zoom one.
 */
#include "character/camera_controller.h"

#include <algorithm>
#include <cmath>

namespace {
// Kept between the camera and whatever it backs against.
constexpr float kWallMargin = 0.3f;
// How fast the distance grows back once the way clears, per second.
constexpr float kDistanceEase = 5;
}  // namespace

void CameraController::OnCreate() {
  // Has to exist before ChangeOrbitCenter, which reparents it.
  orbitCenter = &Runtime::Get().CreateObject("Orbit Center")->GetTransform();
  cam = &GetTransform();
  cameraComponent = GetGameObject().GetComponent<Camera>();
  if (currentOrbitCenter) {
    ChangeOrbitCenter(currentOrbitCenter.Get());
    // At creation the orbit point starts on its centre rather than sweeping in from the origin.
    LerpOrbitCenter(0);
  }
  GetTransform().SetForward(orbitCenter->Forward());
  maxCamDist = 3;
}

// Null keeps the present centre and any running blend. Because reparenting keeps the world place,
// the local position becomes the gap that the blend closes.
void CameraController::ChangeOrbitCenter(CameraOrbitCenterInfo* newOrbitCenter) {
  if (!newOrbitCenter) return;
  currentOrbitCenter = newOrbitCenter;
  orbitCenter->SetParent(&newOrbitCenter->GetTransform(), true);
  NEWcloseOffset = newOrbitCenter->closeOffset;
  NEWzoomOffset = newOrbitCenter->zoomOffset;
  NEWnormalOffset = newOrbitCenter->normalOffset;
  LerpOrbitCenter(orbitBlendTime);
}

void CameraController::LerpOrbitCenter(float time) {
  // One blend at a time: a second one would move the same values twice per frame.
  if (blending_) StopSequence(blend_);
  // Set before the start, so that a blend ending in its first step, as with time 0, can clear the
  // flag without it being raised again afterwards.
  blending_ = true;
  blend_ = StartSequence(OrbitBlend(time));
}

// Each step lerps from the current values, not from the starting ones, so the gap closes faster
// than linearly. Over 0.5 s in 0.1 s frames, p runs 0.2, 0.4, 0.6, 0.8, 1 and leaves 80, 48, 19, 4
// and 0 percent of the gap. A time of 0 or less snaps.
Sequence CameraController::OrbitBlend(float time) {
  float p = 0;
  const float rate = time > 0 ? 1 / time : 0;
  while (true) {
    p = time > 0 ? std::min(p + Time::DeltaTime() * rate, 1.0f) : 1.0f;
    Transform* orbit = orbitCenter.Get();
    // If the orbit point is gone, the blend stops but still clears its flag below.
    if (!orbit) break;
    orbit->SetLocalPosition(Lerp(orbit->LocalPosition(), Vec3::Zero(), p));
    closeOffset = Lerp(closeOffset, NEWcloseOffset, p);
    zoomOffset = Lerp(zoomOffset, NEWzoomOffset, p);
    normalOffset = Lerp(normalOffset, NEWnormalOffset, p);
    if (p >= 1) break;
    co_await NextFrame();
  }
  blending_ = false;
}

// Adds plain degrees, without sensitivity or frame time. The pitch limits are applied when
// InputStep next handles input.
void CameraController::AddTilt(float horizontalTilt, float verticalTilt) {
  angleH += horizontalTilt;
  angleV += verticalTilt;
}

// Drag beyond one unit counts as full speed: at 270 degrees per second, sensitivity 1 and a 0.02 s
// frame, a drag of 5 turns 5.4 degrees.
void CameraController::InputStep(float dt) {
  if (!isControllable || !touchField) return;
  const Vec2 drag = touchField->TouchDist;
  angleH += Clamp(drag.x, -1.0f, 1.0f) * horizontalAimingSpeed * sensitiveness * dt;
  angleV += Clamp(drag.y, -1.0f, 1.0f) * verticalAimingSpeed * sensitiveness * dt;
  angleV = Clamp(angleV, minVerticalAngle, maxVerticalAngle);
}

void CameraController::AfterUpdate() {
  const float dt = Time::DeltaTime();
  Transform* orbit = orbitCenter.Get();
  if (dt == 0 || Time::TimeScale() == 0 || !orbit) return;
  InputStep(dt);

  Transform& self = GetTransform();
  Transform* target = cameraTarget.Get();
  // Measured before the camera moves; it serves as the aim distance when the view ray meets
  // nothing.
  const float startAim = target ? Distance(self.Position(), target->Position()) : 0;

  const Quat aim = Quat::FromEulerDegrees({-angleV, angleH, 0});
  const Quat yaw = Quat::AngleAxis(angleH, Vec3::Up());
  const Vec3 desired = orbit->Position() + aim * camOffset;
  // The pivot follows yaw alone, so its sideways offset does not swing as the camera pitches.
  const Vec3 pivot = orbit->Position() + yaw * closeOffset;

  const Vec3 along = desired - pivot;
  const float reach = along.Length();
  // The cap at 1 stops a long frame from overshooting. At 0.02 s a tenth of the gap closes, so 3
  // moves to 2.94 for a reach of 2.4.
  maxCamDist += (reach - maxCamDist) * std::min(dt * kDistanceEase, 1.0f);
  // With the wished position on the pivot there is no direction to normalize, so the camera backs
  // straight away from its view.
  const Vec3 dir = reach > 0 ? along / reach : aim * Vec3{0, 0, -1};
  const auto layers = static_cast<uint32_t>(mask);
  RaycastHit hit;
  // The ray runs the margin further than the camera, so a wall just behind it counts too. A hit at
  // 1.5 puts the camera at 1.2 at once, and easing resumes from there.
  if (Physics::Raycast(pivot, dir, hit, maxCamDist + kWallMargin, layers, TriggerQuery::Ignore)) {
    maxCamDist = hit.distance - kWallMargin;
  }
  self.SetPositionAndRotation(pivot + dir * maxCamDist, aim);

  const Vec3 forward = self.Forward();
  float aimDistance = std::max(5.0f, startAim);
  // Cast from the position just set. The point lands slightly past the surface, at 8.05 for a hit
  // at 8; with no hit it stays at least 5 away.
  if (Physics::Raycast(self.Position(), forward, hit, kInfinity, layers, TriggerQuery::Ignore)) {
    aimDistance = hit.distance + 0.05f;
  }
  if (target) target->SetPosition(self.Position() + forward * aimDistance);

  Camera* view = cameraComponent.Get();
  const float fov = view ? view->fieldOfView : normalFieldOfView;
  // A narrower view slows the turning: 60 degrees gives the full mouse sensitivity, 20 a third of
  // it.
  sensitiveness = fov / 60 * mouseSensitivity;
  const float blend = std::min(dt * zoomSmooth, 1.0f);
  if (view) view->fieldOfView = fov + ((isZoom ? zoomFieldOfView : normalFieldOfView) - fov) * blend;
  camOffset = Lerp(camOffset, isZoom ? zoomOffset : normalOffset, blend);
}

void CameraController::Describe(ClassInfo<CameraController>& c) {
  c.Inherit<Behaviour>()
      .Field("touchField", &CameraController::touchField)
      .Field("orbitCenter", &CameraController::orbitCenter)
      .Field("currentOrbitCenter", &CameraController::currentOrbitCenter)
      .Field("cameraTarget", &CameraController::cameraTarget)
      .Field("camOffset", &CameraController::camOffset)
      .Field("closeOffset", &CameraController::closeOffset)
      .Field("zoomOffset", &CameraController::zoomOffset)
      .Field("normalOffset", &CameraController::normalOffset)
      .Field("NEWcloseOffset", &CameraController::NEWcloseOffset)
      .Field("NEWzoomOffset", &CameraController::NEWzoomOffset)
      .Field("NEWnormalOffset", &CameraController::NEWnormalOffset)
      .Field("horizontalAimingSpeed", &CameraController::horizontalAimingSpeed)
      .Field("verticalAimingSpeed", &CameraController::verticalAimingSpeed)
      .Field("maxVerticalAngle", &CameraController::maxVerticalAngle)
      .Field("minVerticalAngle", &CameraController::minVerticalAngle)
      .Field("mouseSensitivity", &CameraController::mouseSensitivity)
      .Field("sensitiveness", &CameraController::sensitiveness)
      .Field("mask", &CameraController::mask)
      .Field("normalFieldOfView", &CameraController::normalFieldOfView)
      .Field("zoomFieldOfView", &CameraController::zoomFieldOfView)
      .Field("zoomSmooth", &CameraController::zoomSmooth)
      .Field("angleH", &CameraController::angleH)
      .Field("angleV", &CameraController::angleV)
      .Field("cam", &CameraController::cam)
      .Field("maxCamDist", &CameraController::maxCamDist)
      .Field("cameraComponent", &CameraController::cameraComponent)
      .Field("isControllable", &CameraController::isControllable)
      .Field("isZoom", &CameraController::isZoom)
      .Field("orbitBlendTime", &CameraController::orbitBlendTime)
      .Op("LerpOrbitCenter", &CameraController::LerpOrbitCenter);
}
REGISTER_CLASS(CameraController);
