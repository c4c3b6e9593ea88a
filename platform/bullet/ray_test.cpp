// Ray tests through the broadphase with boxes and capsules answered in closed form. Bullet meets a
// ray with any convex shape by an iterative convex cast; the city is boxes, its characters are
// capsules, and cars, fighters and cameras cast thousands of rays a second among them, so those
// shapes (plain, or offset inside a one-child compound, as our colliders make them) are solved
// exactly instead. Other shapes go to Bullet's own test.
#include <algorithm>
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

// The same for a capsule of radius `r` round the segment from -`halfHeight` to +`halfHeight`
// along `axis`; the normal is the surface's outward direction where the segment enters.
bool EnterCapsule(const btVector3& from, const btVector3& to, btScalar r, btScalar halfHeight, int axis,
                  btScalar& fraction, btVector3& normal) {
  btVector3 top(0, 0, 0);
  top[axis] = halfHeight;
  auto nearestOnCore = [&](const btVector3& p) {
    btVector3 q(0, 0, 0);
    q[axis] = std::clamp(p[axis], -halfHeight, halfHeight);
    return q;
  };
  if ((from - nearestOnCore(from)).length2() <= r * r) return false;  // starts inside
  btVector3 d = to - from;
  btScalar best = 2;
  // The side: the cylinder round the core, within its height.
  btVector3 dSide = d, fromSide = from;
  dSide[axis] = 0;
  fromSide[axis] = 0;
  btScalar a = dSide.length2();
  if (a > btScalar(1e-12)) {
    btScalar b = fromSide.dot(dSide), c = fromSide.length2() - r * r, disc = b * b - a * c;
    if (disc >= 0) {
      btScalar t = (-b - std::sqrt(disc)) / a;
      btScalar along = from[axis] + t * d[axis];
      if (t >= 0 && t <= 1 && along >= -halfHeight && along <= halfHeight) {
        best = t;
        normal = (fromSide + dSide * t).normalized();
      }
    }
  }
  // The two caps.
  for (const btVector3& centre : {top, -top}) {
    btVector3 m = from - centre;
    btScalar a2 = d.length2(), b = m.dot(d), c = m.length2() - r * r, disc = b * b - a2 * c;
    if (disc < 0 || a2 <= btScalar(1e-12)) continue;
    btScalar t = (-b - std::sqrt(disc)) / a2;
    if (t < 0 || t > 1 || t >= best) continue;
    btVector3 out = m + d * t;
    if (out.dot(centre) < 0 && halfHeight > 0) continue;  // inside the side's reach: not this cap
    best = t;
    normal = out.normalized();
  }
  if (best > 1) return false;
  fraction = best;
  return true;
}

// The box or capsule of `shape` and where it stands relative to its object, when it is one.
const btCollisionShape* SolvableShape(const btCollisionShape* shape, btTransform& local) {
  local.setIdentity();
  auto solvable = [](const btCollisionShape* s) {
    return s->getShapeType() == BOX_SHAPE_PROXYTYPE || s->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
  };
  if (solvable(shape)) return shape;
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
  auto* compound = static_cast<const btCompoundShape*>(shape);
  if (compound->getNumChildShapes() != 1 || !solvable(compound->getChildShape(0))) return nullptr;
  local = compound->getChildTransform(0);
  return compound->getChildShape(0);
}

// Where the segment (in the shape's frame) enters `shape`, a box or a capsule.
bool Enter(const btCollisionShape* shape, const btVector3& from, const btVector3& to, btScalar& fraction,
           btVector3& normal) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
    return EnterBox(from, to, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction,
                    normal);
  auto* capsule = static_cast<const btCapsuleShape*>(shape);
  return EnterCapsule(from, to, capsule->getRadius(), capsule->getHalfHeight(), capsule->getUpAxis(),
                      fraction, normal);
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
    const btCollisionShape* shape = SolvableShape(object->getCollisionShape(), local);
    if (!shape) {
      btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, object->getCollisionShape(),
                                      object->getWorldTransform(), result_);
      return true;
    }
    btTransform toWorld = object->getWorldTransform() * local;
    btTransform toBox = toWorld.inverse();  // into the shape's own frame
    btScalar fraction;
    btVector3 normal;
    if (Enter(shape, toBox(from_), toBox(to_), fraction, normal) && fraction < result_.m_closestHitFraction) {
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
