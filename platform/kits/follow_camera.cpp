#include "platform/kits/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/world_probe.h"

namespace {
constexpr float kShakeSeconds = 0.5f;
constexpr float kBlockedStep = 0.05f;  // metres stepped in while the camera sphere is blocked
constexpr float kChestShare = 0.6f;    // the chest's height as a share of the pivot's
constexpr auto kScenery = WorldProbe::Solids::Scenery;  // fighters and cars never push the camera in
}  // namespace

Transform* FollowCamera::Target() { return WorldProbe::FollowedTarget(target.Get(), targetTag); }

void FollowCamera::Start() {
  if (Transform* t = Target()) yaw_ = t->EulerAngles().y;
  current_ = distance;
}

void FollowCamera::Shake(float strength) {
  if (strength <= shake_) return;
  shake_ = strength;
  shakeFade_ = strength / kShakeSeconds;
}

void FollowCamera::Snap() { Place(0, true); }

void FollowCamera::AfterUpdate() { Place(Time::UnscaledDeltaTime(), !placed_); }

void FollowCamera::Place(float dt, bool snap) {
  Transform* t = Target();
  if (!t) return;
  PlayerControls* input = controls ? controls.Get() : PlayerControls::Current();
  Vec2 look = input ? input->Look() : Vec2{};
  yaw_ += look.x;
  pitch = Clamp(pitch - look.y, minPitch, maxPitch);
  if (snap && !placed_) yaw_ = t->EulerAngles().y;

  // A hero running sideways slowly swings the camera behind it, unless the player is turning it.
  if (followTurnSpeed > 0 && look.x == 0 && !snap) {
    float heroYaw = t->EulerAngles().y;
    float diff = std::remainder(heroYaw - yaw_, 360.0f);
    if (auto* body = t->GetGameObject().GetComponent<CharacterController>();
        body && Vec3{body->Velocity().x, 0, body->Velocity().z}.Length() > 0.5f && std::fabs(diff) < 150)
      yaw_ += Clamp(diff, -followTurnSpeed * dt, followTurnSpeed * dt);
  }

  const GameObject* hero = &t->GetGameObject();
  Quat turn = Quat::FromEulerDegrees({pitch, yaw_, 0});
  // A taller body (the monster form) is framed from proportionally farther and higher.
  float size = 1;
  if (auto* body = t->GetGameObject().GetComponent<CharacterController>(); body && referenceHeight > 0)
    size = std::max(1.0f, body->height * t->LossyScale().y / referenceHeight);
  PlacedFrom from{t->Position(),
                  yaw_,
                  pitch,
                  size,
                  current_,
                  distance,
                  pivotHeight,
                  shoulderOffset,
                  radius,
                  t,
                  Physics::SceneryVersion(),
                  GetTransform().Version()};
  if (placed_ && !snap && shake_ <= 0 && from == placedFrom_) return;  // nothing it stands on moved
  // Only a camera that has come to rest at the full clear distance (not easing out, not stepped in
  // or pulled in) places itself the same way next frame from the same things.
  bool settled = false;
  Vec3 head = t->Position() + Vec3::Up() * (pivotHeight * size);
  Vec3 pivot = head;
  if (shoulderOffset > 0) {  // as far to the side as the world allows
    Vec3 side = Quat::FromEulerDegrees({0, yaw_, 0}) * Vec3::Right();
    pivot = head + side * WorldProbe::SphereTravel(head, side, radius, shoulderOffset, hero, kScenery);
  }
  Vec3 back = turn * Vec3{0, 0, -1};
  float clear = WorldProbe::SphereTravel(pivot, back, radius, distance * size, hero, kScenery);
  if (snap || clear < current_)
    current_ = clear;  // in at once
  else
    current_ = std::min(clear, current_ + easeOutSpeed * dt);
  settled = !snap && current_ == clear && current_ == from.current;
  Vec3 position = pivot + back * current_;
  // The rays can miss a corner the sphere touches: step in until the sphere is free.
  while (current_ > 0 && WorldProbe::SphereBlocked(position, radius, hero, kScenery)) {
    current_ = std::max(0.0f, current_ - kBlockedStep);
    position = pivot + back * current_;
    settled = false;
  }
  // The camera looks past the shoulder, so a post or tree trunk can stand between it and the hero
  // while the way back from the pivot is clear: pull in in front of whatever hides the body.
  Vec3 chest = t->Position() + Vec3::Up() * (pivotHeight * size * kChestShare);
  for (Vec3 body : {head, chest}) {
    Vec3 toCamera = position - body;
    float reach = toCamera.Length();
    RaycastHit hit;
    if (reach < 1e-3f || !WorldProbe::Raycast(body, toCamera / reach, reach, hero, hit, kScenery)) continue;
    current_ = std::max(0.0f, std::min(current_, Dot(hit.point - pivot, back) - radius));
    position = pivot + back * current_;
    settled = false;
  }

  if (shake_ > 0) {
    // A fast wobble on two axes; no random draws, so a seeded run stays the same with or without it.
    float phase = float(Time::UnscaledTime()) * 60.0f;
    position += (GetTransform().Right() * std::sin(phase) + Vec3::Up() * std::cos(phase * 1.3f)) * shake_;
    shake_ = std::max(0.0f, shake_ - shakeFade_ * dt);
  }
  GetTransform().SetPositionAndRotation(position, Quat::LookRotation((pivot - position).Normalized()));
  placed_ = true;
  from.current = current_;
  from.cameraVersion = GetTransform().Version();
  placedFrom_ = settled && shake_ <= 0 ? from : PlacedFrom{};
}

void FollowCamera::Describe(ClassInfo<FollowCamera>& c) {
  c.Inherit<Behaviour>()
      .Field("target", &FollowCamera::target)
      .Field("targetTag", &FollowCamera::targetTag)
      .Field("controls", &FollowCamera::controls)
      .Field("distance", &FollowCamera::distance)
      .Field("pivotHeight", &FollowCamera::pivotHeight)
      .Field("shoulderOffset", &FollowCamera::shoulderOffset)
      .Field("referenceHeight", &FollowCamera::referenceHeight)
      .Field("pitch", &FollowCamera::pitch)
      .Field("minPitch", &FollowCamera::minPitch)
      .Field("maxPitch", &FollowCamera::maxPitch)
      .Field("radius", &FollowCamera::radius)
      .Field("easeOutSpeed", &FollowCamera::easeOutSpeed)
      .Field("followTurnSpeed", &FollowCamera::followTurnSpeed)
      .Op("Shake", &FollowCamera::Shake)
      .Op("Snap", &FollowCamera::Snap);
}
REGISTER_CLASS(FollowCamera);
