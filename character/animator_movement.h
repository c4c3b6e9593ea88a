// On the framework character's animated model: turns the body toward the heading (leaning into
// turns at speed, levelling it when standing), turns the animation's root motion into the body's
// ground speed, and keeps the model on the body; while an interaction animation plays, the root
// motion moves the model itself instead.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

class Character;

class AnimatorMovement : public Behaviour {
 public:
  Ref<Character> character;
  Ref<Rigidbody> body;
  Ref<Transform> physicsTransform;  // the body's node
  Ref<Animation> animator;
  float rotateSmoothness = 1;  // turning time constant, recomputed every frame

  // The turning step, run by the character after it has written the parameters.
  void Turn();

  void OnCreate() override;
  void OnRootMotion() override;
  static void Describe(ClassInfo<AnimatorMovement>& c);
};
