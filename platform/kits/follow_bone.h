// Carries an object along with a bone of a body it is not parented to (a shirt or a hat placed
// on a character's root), keeping the pose it had against that bone at start: when the body
// bends, falls or lies down in its death, the piece goes with it instead of standing in the air.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"

class FollowBone : public Behaviour {
 public:
  Ref<GameObject> bone;    // the bone followed
  Ref<GameObject> target;  // what is carried; empty: this object

  void Start() override;
  void AfterUpdate() override;
  static void Describe(ClassInfo<FollowBone>& c);

 private:
  GameObject* Carried() const;
  bool hasOffset_ = false;
  Vec3 offsetPosition_;  // the carried piece in the bone's frame, unscaled
  Quat offsetRotation_;
  Ref<Animation> posing_;  // the bone's animation, which may have skipped an unseen pose
};
