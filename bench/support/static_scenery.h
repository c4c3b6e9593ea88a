// The static colliders of a runtime's scene as the engine built them (boxes and spheres with no
// Rigidbody above them, solid or trigger), and the same bodies added to a plain Bullet world, so
// that a plain-library case steps the world the engine's case steps.
#pragma once

#include <cmath>
#include <vector>

#include "bench/bullet/plain_bullet.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace bench {

struct StaticShape {
  Vec3 half;  // a box's half extents; x alone is a sphere's radius
  bool sphere = false;
  bool trigger = false;
  Vec3 centre;
  Quat rotation;
};

// Every enabled static box and sphere collider of the active scene, in world space.
inline std::vector<StaticShape> StaticScenery(Runtime& runtime) {
  std::vector<StaticShape> shapes;
  if (!runtime.ActiveScene()) return shapes;
  for (const auto& object : runtime.ActiveScene()->Objects()) {
    if (!object->ActiveInHierarchy() || object->IsDestroyPending()) continue;
    for (Collider* c : object->GetComponents<Collider>()) {
      if (!c->IsActiveAndEnabled() || c->AttachedRigidbody()) continue;
      Transform& t = c->GetTransform();
      Vec3 scale = t.LossyScale();
      StaticShape shape{
          {}, false, c->isTrigger, t.Position() + t.Rotation() * Scale(c->center, scale), t.Rotation()};
      if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        Vec3 half = Scale(box->size, scale) * 0.5f;
        shape.half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
      } else if (auto* ball = dynamic_cast<SphereCollider*>(c)) {
        shape.sphere = true;
        shape.half.x = ball->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      } else {
        continue;
      }
      shapes.push_back(shape);
    }
  }
  return shapes;
}

// Adds `shapes` to `physics` as static bodies (triggers without contact response, kept awake as
// the engine keeps its static triggers).
inline void AddStaticScenery(plain_bullet::Scene& physics, const std::vector<StaticShape>& shapes) {
  for (const StaticShape& s : shapes) {
    if (s.sphere)
      physics.shapes.push_back(std::make_unique<btSphereShape>(s.half.x));
    else
      physics.shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.half.x, s.half.y, s.half.z)));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, physics.shapes.back().get());
    info.m_startWorldTransform.setOrigin(btVector3(s.centre.x, s.centre.y, s.centre.z));
    info.m_startWorldTransform.setRotation(
        btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w));
    physics.bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = physics.bodies.back().get();
    if (s.trigger) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    physics.world.addRigidBody(body);
  }
}

}  // namespace bench
