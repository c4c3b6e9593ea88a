/*
 * Each frame picks the nearest tagged object by level distance and turns toward it by at most
 * turnSpeed times the frame time, unless the stop bool is set.
 */
#include "platform/kits/face_tag.h"

#include "platform/animation.h"

void FaceTag::Update() {
  if (auto* anim = GetComponent<Animation>(); anim && anim->HasParameter(stopBool) && anim->GetBool(stopBool))
    return;
  Transform& self = GetTransform();
  Vec3 at = self.Position();
  Vec3 best;
  float bestDistance = range;
  for (GameObject* object : Runtime::Get().TaggedObjects(tag)) {
    Vec3 to = object->GetTransform().Position() - at;
    to.y = 0;
    float distance = to.Length();
    // An object at the same spot gives no direction, and dividing by its distance would fail.
    if (distance < bestDistance && distance > 1e-3f) {
      best = to / distance;
      bestDistance = distance;
    }
  }
  // An unchanged bestDistance means nothing was found, so `best` holds no direction to use.
  if (bestDistance >= range) return;
  self.SetRotation(RotateTowards(self.Rotation(), Quat::LookRotation(best), turnSpeed * Time::DeltaTime()));
}

void FaceTag::Describe(ClassInfo<FaceTag>& c) {
  c.Inherit<Behaviour>()
      .Field("tag", &FaceTag::tag)
      .Field("turnSpeed", &FaceTag::turnSpeed)
      .Field("range", &FaceTag::range)
      .Field("stopBool", &FaceTag::stopBool);
}
REGISTER_CLASS(FaceTag);
