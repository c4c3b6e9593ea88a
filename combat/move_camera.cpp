/*
 * Turns input into a world-space step each frame, scaled by frame time so that speed does not
 * depend on frame rate.
 */
#include "combat/move_camera.h"

#include "platform/input.h"

void MoveCamera::AfterUpdate() {
  float dt = Time::DeltaTime();
  // "Fire1" is a button here, so it counts as 1 while held.
  float rise = Input::GetButton("Fire1") ? 1.0f : 0.0f;
  // Full "Vertical" at speed 3 over 0.02 s moves x by -0.06.
  Vec3 move = Vec3{-1, 0, 0} * (Input::GetAxis("Vertical") * speed * dt) +
              Vec3{0, 0, 1} * (Input::GetAxis("Horizontal") * speed * dt) +
              Vec3{0, 1, 0} * (rise * ZoomSpeed * dt);
  GetTransform().Translate(move, Space::World);
}

void MoveCamera::Describe(ClassInfo<MoveCamera>& c) {
  c.Inherit<Behaviour>().Field("speed", &MoveCamera::speed).Field("ZoomSpeed", &MoveCamera::ZoomSpeed);
}
REGISTER_CLASS(MoveCamera);
