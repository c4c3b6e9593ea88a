// The plain-library side of the on-foot character benchmark: Bullet's collision world used
// directly, static boxes and upright capsules, each move a rise by the step height, a slide across
// and a settle down, made of convex sweeps that skip the mover itself.
#pragma once

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/math.h"

namespace plain_character {

constexpr float kRadius = 0.4f, kHeight = 1.8f;  // the capsule, metres
constexpr float kSkin = 0.01f;                   // gap kept to surfaces

struct SkipSelf : btCollisionWorld::ClosestConvexResultCallback {
  SkipSelf(const btVector3& from, const btVector3& to, const btCollisionObject* s)
      : ClosestConvexResultCallback(from, to), self(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};

struct World {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btCapsuleShape capsule{kRadius, kHeight - 2 * kRadius};

  ~World() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  btCollisionObject* Add(btCollisionShape* shape, Vec3 at) {
    objects.push_back(std::make_unique<btCollisionObject>());
    btCollisionObject* o = objects.back().get();
    o->setCollisionShape(shape);
    o->getWorldTransform().setOrigin(btVector3(at.x, at.y, at.z));
    world.addCollisionObject(o);
    return o;
  }
  // Slides `pos` by `delta` along what it meets; returns whether it ended on something walkable.
  bool Slide(btCollisionObject* self, btVector3& pos, btVector3 delta, bool across) {
    bool ground = false;
    for (int i = 0; i < 4 && delta.length2() > 1e-10f; ++i) {
      SkipSelf hit(pos, pos + delta, self);
      world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), pos),
                            btTransform(btQuaternion::getIdentity(), pos + delta), hit);
      if (!hit.hasHit()) {
        pos += delta;
        return ground;
      }
      btScalar length = delta.length();
      btVector3 n = hit.m_hitNormalWorld.normalized();
      pos += delta / length * std::max<btScalar>(0, hit.m_closestHitFraction * length - kSkin);
      if (n.y() > 0.7f) ground = true;
      if (!across) return ground;
      n.setY(0);
      if (n.length2() < 1e-8f) return ground;
      n.normalize();
      btVector3 remaining = delta * (1 - hit.m_closestHitFraction);
      delta = remaining - n * remaining.dot(n);
    }
    return ground;
  }
};

}  // namespace plain_character
