// The plain-library side of the physics benchmarks: Bullet used directly, boxes on a floor among
// trigger volumes, stepped at the engine's fixed step, with each step's trigger overlaps counted
// from the contact manifolds (the work the engine does to build its trigger reports).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/base/math.h"

namespace plain_bullet {

constexpr float kStep = 0.02f;

struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  Scene() { world.setGravity(btVector3(0, -9.81f, 0)); }
  ~Scene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A box of half extents `half` at `at`; static when `mass` is 0. Added to the world.
  btRigidBody* AddBox(Vec3 half, Vec3 at, float mass) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = bodies.back().get();
    if (mass > 0) body->setDamping(0, 0);
    world.addRigidBody(body);
    return body;
  }
  btRigidBody* AddTrigger(Vec3 half, Vec3 at) {
    btRigidBody* t = AddBox(half, at, 0);
    t->setCollisionFlags(t->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    t->setActivationState(DISABLE_DEACTIVATION);
    return t;
  }

  // One fixed step; returns the number of touching pairs involving a trigger.
  size_t Step() {
    world.stepSimulation(kStep, 0, kStep);
    size_t overlaps = 0;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      if (manifold->getNumContacts() == 0) continue;
      int flags = manifold->getBody0()->getCollisionFlags() | manifold->getBody1()->getCollisionFlags();
      if (!(flags & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
      for (int p = 0; p < manifold->getNumContacts(); ++p)
        if (manifold->getContactPoint(p).getDistance() <= 0) {
          ++overlaps;
          break;
        }
    }
    return overlaps;
  }
};

}  // namespace plain_bullet
