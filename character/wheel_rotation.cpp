/*
 * Samples the frame time once at start and reuses it as a constant step: 0.02 s gives 0.02 × 500 =
 * 10 degrees every frame.
 */
#include "character/wheel_rotation.h"

namespace {
constexpr float kDegreesPerSpeed = 500;
}

void WheelRotation::Start() { speed = Time::DeltaTime(); }

void WheelRotation::Update() { GetTransform().Rotate({speed * kDegreesPerSpeed, 0, 0}); }

void WheelRotation::Describe(ClassInfo<WheelRotation>& c) {
  c.Inherit<Behaviour>().Field("speed", &WheelRotation::speed);
}
REGISTER_CLASS(WheelRotation);
