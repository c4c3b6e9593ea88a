#include "combat/raycast_test.h"

#include "platform/physics.h"

namespace {
constexpr float kReach = 10;  // metres
}

// Said once when an obstacle comes into reach, not on every frame it stays there, so the probe can
// sit in a scene without burying the rest of the log.
void RaycastTest::Update() {
  const Transform& t = GetTransform();
  bool hit = Physics::Raycast(t.Position(), t.Forward(), kReach);
  if (hit && !seeing_) Log::Info("RaycastTest", "There is something in front of the object!");
  seeing_ = hit;
}

void RaycastTest::Describe(ClassInfo<RaycastTest>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(RaycastTest);
