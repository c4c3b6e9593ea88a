/*
 * Steers the physics body in Turn and applies the animation's displacement in OnRootMotion. Turn
 * aims the character's `targetTransform` first, then slerps the body's node toward it. The
 * character's `followPhysics` decides whether the model copies the body and feeds it velocity, or
 * moves by itself.
 */
#include "character/animator_movement.h"

#include <algorithm>
#include <cmath>

#include "character/character.h"
#include "character/input_manager.h"
#include "character/skill.h"

namespace {
constexpr float kMaxTurn = 30;  // degrees of the signed turn that the lean follows
}

void AnimatorMovement::OnCreate() { animator = GetGameObject().GetComponent<Animation>(); }

void AnimatorMovement::Turn() {
  Character& who = *character;
  Transform& bodyNode = *physicsTransform;
  Transform& heading = *who.targetTransform;
  const float dt = Time::DeltaTime();
  // Flattened in the character itself, so looking up or down does not count as turning.
  who.horizontalForward.y = 0;

  const Vec3 f = bodyNode.Forward().Normalized();
  const Vec3 h = who.horizontalForward.Normalized();
  // The clamp keeps rounding from pushing the dot product past 1, where acos gives NaN. Facing +Z
  // with a heading of +X, the angle is 90, the cross product's y is 1, and the turn becomes -30.
  const float angle = std::acos(Clamp(Dot(f, h), -1.0f, 1.0f)) * 57.29578f;
  const float turn = Clamp(Cross(f, h).y < 0 ? angle : -angle, -kMaxTurn, kMaxTurn);

  const bool aiming = who.weaponsController->GetIsAim();
  // A smaller value turns faster: 1 when aligned, 0.6 at a right angle, 0.2 when opposite.
  rotateSmoothness = (aiming || !who.canControl) ? who.rotateSmoothnessAim : (Dot(f, h) + 1.5f) / 2.5f;

  if ((aiming || who.isMove) && h.LengthSquared() > 0) {
    heading.SetForward(h);
    const float command = who.input ? who.input->vertical : who.vertical;
    // At most 15 degrees of lean when the command equals kRunSpeed, and proportionally less below
    // it.
    heading.RotateAround(bodyNode.Position(), f, turn * 0.5f * command / kRunSpeed);
    const float factor = std::min(dt * 3 / rotateSmoothness, 1.0f);
    bodyNode.SetRotation(Slerp(bodyNode.Rotation(), heading.Rotation(), factor));
  } else {
    Vec3 level = bodyNode.Forward();
    level.y = 0;
    // A body facing straight up or down has no level forward, so the heading keeps its last
    // direction.
    if (level.LengthSquared() > 0) heading.SetForward(level);
    const float factor = std::min(dt / who.rotateSmoothnessAim, 1.0f);
    bodyNode.SetRotation(Slerp(bodyNode.Rotation(), heading.Rotation(), factor));
  }
  if (who.followPhysics) GetTransform().SetPositionAndRotation(bodyNode.Position(), bodyNode.Rotation());
}

void AnimatorMovement::OnRootMotion() {
  Character* who = character.Get();
  Animation* model = animator.Get();
  if (!who || !model) return;
  const Vec3 moved = model->DeltaPosition();
  const float dt = Time::DeltaTime();
  if (who->followPhysics) {
    Rigidbody* rb = body.Get();
    if (!rb || dt <= 0) return;
    // Displacement becomes speed: 0.05 in a 0.02 s frame gives 2.5 per second. The vertical speed
    // is kept so that falling carries on.
    rb->SetVelocity({moved.x / dt, rb->Velocity().y, moved.z / dt});
  } else {
    Transform& self = GetTransform();
    self.SetPositionAndRotation(self.Position() + moved, model->DeltaRotation() * self.Rotation());
  }
}

// `body` and `animator` are not described; OnCreate finds the latter on the same object.
void AnimatorMovement::Describe(ClassInfo<AnimatorMovement>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &AnimatorMovement::character)
      .Field("physicsTransform", &AnimatorMovement::physicsTransform)
      .Field("rotateSmoothness", &AnimatorMovement::rotateSmoothness);
}
REGISTER_CLASS(AnimatorMovement);
