/*
 * Trails the target with a lagging yaw, sweeps a sphere outward from a point above it to find how
 * far back the camera may sit, then widens the view with speed. Snap and the per-frame update
 * share Place, which carries yaw and distance between calls; the first placement skips lag and
 * easing as Snap does.
 */
#include "platform/kits/car_camera.h"

#include <cmath>

#include "platform/kits/car_controller.h"
#include "platform/kits/world_probe.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace {
constexpr float kBlockedStep = 0.1f;
constexpr auto kScenery = WorldProbe::Solids::Scenery;  // other cars and people never push the camera in

float HeadingOf(const Transform& t) {
  Vec3 f = t.Forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}
}  // namespace

void CarCamera::Snap() { Place(0, true); }

void CarCamera::AfterUpdate() { Place(Time::UnscaledDeltaTime(), false); }

void CarCamera::Place(float dt, bool snap) {
  Transform* car = target.Get();
  if (!car) return;
  GameObject& carObject = car->GetGameObject();
  auto* controller = carObject.GetComponent<CarController>();
  auto* body = carObject.GetComponent<Rigidbody>();

  // Lag behind the heading: in a turn the car swings ahead of the camera, showing its side.
  float heading = HeadingOf(*car);
  if (snap || !placed_) {
    yaw_ = heading;
  } else {
    float turnRate = body ? body->AngularVelocity().y : 0;
    float wanted = heading - turnRate * swing;
    // The remainder takes the short way round: from yaw 350 to a wanted 10 it gives 20, not -340.
    // The exponential keeps the lag alike at different frame rates.
    yaw_ += std::remainder(wanted - yaw_, 360.0f) * (1 - std::exp(-headingLag * dt));
  }

  Vec3 pivot = car->Position() + Vec3::Up() * lookHeight;
  Quat turn = Quat::FromEulerDegrees({0, yaw_, 0});
  Vec3 wanted = pivot + turn * Vec3{0, height - lookHeight, -distance};
  Vec3 out = wanted - pivot;
  float reachOut = out.Length();
  Vec3 dir = out / reachOut;
  float clear = WorldProbe::SphereTravel(pivot, dir, radius, reachOut, &carObject, kScenery);
  // A shorter clear distance applies at once; a longer one is approached gradually, 0.12 m in a
  // 0.02 s frame at 6 m/s.
  if (snap || !placed_ || clear < current_)
    current_ = clear;
  else
    current_ = std::min(clear, current_ + easeOutSpeed * dt);
  Vec3 position = pivot + dir * current_;
  // Steps inward while the sphere still overlaps scenery; the clamp at 0 ends the loop even if the
  // pivot itself is blocked.
  while (current_ > 0 && WorldProbe::SphereBlocked(position, radius, &carObject, kScenery)) {
    current_ = std::max(0.0f, current_ - kBlockedStep);
    position = pivot + dir * current_;
  }
  Vec3 look = pivot - position;
  // At distance 0 there is no direction to look in, so the camera keeps its last pose.
  if (look.Length() > 0.01f)
    GetTransform().SetPositionAndRotation(position, Quat::LookRotation(look.Normalized()));

  if (auto* camera = GetGameObject().GetComponent<Camera>(); camera && controller) {
    float fast = Clamp01(controller->speed / std::max(1.0f, controller->TopSpeed()));
    camera->fieldOfView = Lerp(fieldOfView, fieldOfViewAtTopSpeed, fast);
  }
  placed_ = true;
}

void CarCamera::Describe(ClassInfo<CarCamera>& c) {
  c.Inherit<Behaviour>()
      .Field("target", &CarCamera::target)
      .Field("distance", &CarCamera::distance)
      .Field("height", &CarCamera::height)
      .Field("lookHeight", &CarCamera::lookHeight)
      .Field("headingLag", &CarCamera::headingLag)
      .Field("swing", &CarCamera::swing)
      .Field("fieldOfView", &CarCamera::fieldOfView)
      .Field("fieldOfViewAtTopSpeed", &CarCamera::fieldOfViewAtTopSpeed)
      .Field("radius", &CarCamera::radius)
      .Field("easeOutSpeed", &CarCamera::easeOutSpeed)
      .Op("Snap", &CarCamera::Snap);
}
REGISTER_CLASS(CarCamera);
