// Ray tests through the broadphase with boxes answered in closed form. Bullet meets a ray with any
// convex shape by an iterative convex cast; the city is boxes, and cars, fighters and cameras cast
// thousands of rays a second into it, so boxes (plain, or offset inside a one-child compound, as
// our colliders make them) take a slab test instead. Other shapes go to Bullet's own test.
#include <cmath>

#include "platform/bullet/world_impl.h"

namespace phys {

namespace {

// The fraction along `from`..`to` (in the box's frame) where the segment enters a box of half
// extents `half` centred there, and the entered face's outward axis; false when the segment misses
// the box, ends before it or starts inside it (a ray from inside a convex shape meets nothing).
bool EnterBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
              btVector3& normal) {
  btVector3 d = to - from;
  btScalar enter = -BT_LARGE_FLOAT, leave = 1;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    btScalar near = (-half[i] - from[i]) / d[i], far = (half[i] - from[i]) / d[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      axis = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter < 0) return false;
  fraction = enter;
  normal.setZero();
  normal[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

// The box of `shape` and where it stands relative to its object, when it is one.
const btBoxShape* BoxOf(const btCollisionShape* shape, btTransform& local) {
  local.setIdentity();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return static_cast<const btBoxShape*>(shape);
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
  auto* compound = static_cast<const btCompoundShape*>(shape);
  if (compound->getNumChildShapes() != 1 || compound->getChildShape(0)->getShapeType() != BOX_SHAPE_PROXYTYPE)
    return nullptr;
  local = compound->getChildTransform(0);
  return static_cast<const btBoxShape*>(compound->getChildShape(0));
}

struct BoxAwareRay : btBroadphaseRayCallback {
  BoxAwareRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    fromPose_.setIdentity();
    fromPose_.setOrigin(from);
    toPose_.setIdentity();
    toPose_.setOrigin(to);
    btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result_.m_closestHitFraction == 0) return false;  // nothing can come nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
    btTransform local;
    const btBoxShape* box = BoxOf(object->getCollisionShape(), local);
    if (!box) {
      btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, object->getCollisionShape(),
                                      object->getWorldTransform(), result_);
      return true;
    }
    btTransform toWorld = object->getWorldTransform() * local;
    btTransform toBox = toWorld.inverse();
    btScalar fraction;
    btVector3 normal;
    if (EnterBox(toBox(from_), toBox(to_), box->getHalfExtentsWithMargin(), fraction, normal) &&
        fraction < result_.m_closestHitFraction) {
      btCollisionWorld::LocalRayResult hit(object, nullptr, toWorld.getBasis() * normal, fraction);
      result_.addSingleResult(hit, true);
    }
    return true;
  }

 private:
  btVector3 from_, to_;
  btTransform fromPose_, toPose_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
  BoxAwareRay ray(from, to, result);
  world.getBroadphase()->rayTest(from, to, ray);
}

}  // namespace phys
