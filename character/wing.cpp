/*
 * Looks up the hierarchy for a rigid body once, starting at the wing itself, then pushes that body
 * every frame.
 */
#include "character/wing.h"

void Wing::OnCreate() {
  for (Transform* node = &GetTransform(); node; node = node->Parent()) {
    if (auto* found = node->GetGameObject().GetComponent<Rigidbody>()) {
      body = found;
      return;
    }
  }
}

void Wing::Update() {
  // A wing under no body lifts nothing.
  if (!body) return;
  Vec3 velocity = body->Velocity();
  const Transform& t = GetTransform();
  // The dot product is the squared speed: at 20 m/s with a coefficient of 0.5 the force is 0.5 ×
  // 400 = 200 N.
  body->AddForceAtPosition(t.Up() * (liftCoefficient * Dot(velocity, velocity)), t.Position());
}

void Wing::Describe(ClassInfo<Wing>& c) {
  c.Inherit<Behaviour>().Field("body", &Wing::body).Field("liftCoefficient", &Wing::liftCoefficient);
}
REGISTER_CLASS(Wing);
