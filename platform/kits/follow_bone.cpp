/*
 * Carries an object along with a bone as if fixed to it: Start records the object's pose in the
 * bone's frame, and AfterUpdate reapplies it to the bone's current pose.
 */
#include "platform/kits/follow_bone.h"

GameObject* FollowBone::Carried() const {
  return target ? target.Get() : &const_cast<FollowBone*>(this)->GetGameObject();
}

void FollowBone::Start() {
  GameObject* carried = Carried();
  // Leaving here keeps hasOffset_ false, and AfterUpdate then does nothing.
  if (!bone || !carried) return;
  const Transform& b = bone->GetTransform();
  posing_ = Animation::Posing(b);
  if (Animation* a = posing_.Get()) a->PoseNow();
  // Undoing the bone's rotation makes the offset turn with the bone; AfterUpdate multiplies that
  // rotation back in.
  Quat inverse = b.Rotation().Inverse();
  offsetPosition_ = inverse * (carried->GetTransform().Position() - b.Position());
  offsetRotation_ = inverse * carried->GetTransform().Rotation();
  hasOffset_ = true;
}

void FollowBone::AfterUpdate() {
  GameObject* carried = Carried();
  if (!hasOffset_ || !bone || !carried) return;
  if (Animation* a = posing_.Get()) a->PoseNow();
  const Transform& b = bone->GetTransform();
  carried->GetTransform().SetPositionAndRotation(b.Position() + b.Rotation() * offsetPosition_,
                                                 b.Rotation() * offsetRotation_);
}

void FollowBone::Describe(ClassInfo<FollowBone>& c) {
  c.Inherit<Behaviour>().Field("bone", &FollowBone::bone).Field("target", &FollowBone::target);
}
REGISTER_CLASS(FollowBone);
