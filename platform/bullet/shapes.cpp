// Shape descriptions checked and turned into Bullet shapes.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/bullet/world_impl.h"

namespace phys {

// Describes collision shapes, checks the descriptions and turns them into Bullet shapes. The
// factories fill in a description without judging it; ShapeProblem finds the first fault in it,
// and BuildShape then relies on that check having passed, since it makes none itself.
// ShapeCache::Get sits in front of BuildShape and shares one built shape among equal descriptions,
// except for meshes.
ShapeDesc ShapeDesc::Box(Vec3 halfExtents, Vec3 center) {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.halfExtents = halfExtents;
  d.center = center;
  return d;
}

ShapeDesc ShapeDesc::Sphere(float radius, Vec3 center) {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.radius = radius;
  d.center = center;
  return d;
}

// The height is the whole capsule's, caps included; BuildShape takes the caps off for Bullet.
ShapeDesc ShapeDesc::Capsule(float radius, float height, Vec3 center) {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius;
  d.height = height;
  d.center = center;
  return d;
}

ShapeDesc ShapeDesc::Mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  ShapeDesc d;
  d.kind = ShapeKind::Mesh;
  d.vertices = std::move(vertices);
  d.indices = std::move(indices);
  return d;
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

namespace {
// NaN already fails the comparison; the finite test is there to refuse infinity.
bool Positive(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

std::string World::ShapeProblem(const ShapeDesc& s) {
  if (!IsFinite(s.center)) return "the shape's centre is not a finite point";
  switch (s.kind) {
    case ShapeKind::Box:
      if (!Positive(s.halfExtents.x) || !Positive(s.halfExtents.y) || !Positive(s.halfExtents.z))
        return "a box needs half extents above 0";
      return {};
    case ShapeKind::Sphere:
      if (!Positive(s.radius)) return "a sphere needs a radius above 0";
      return {};
    case ShapeKind::Capsule:
      if (!Positive(s.radius)) return "a capsule needs a radius above 0";
      // A height below twice the radius is accepted; BuildShape then leaves no straight part.
      if (!std::isfinite(s.height) || s.height < 0) return "a capsule needs a height of 0 or more";
      return {};
    case ShapeKind::Mesh: {
      // Zero indices would pass the remainder test, so emptiness is tested separately.
      if (s.indices.empty() || s.indices.size() % 3 != 0)
        return "a mesh needs a whole number of triangles (3 indices each), at least one";
      if (s.vertices.size() > size_t(std::numeric_limits<int>::max())) return "a mesh has too many vertices";
      for (Vec3 v : s.vertices)
        if (!IsFinite(v)) return "a mesh vertex is not a finite point";
      // With 4 vertices the valid indices are 0 to 3. As the vertex count fits an int, each index
      // that passes also survives BuildShape's conversion to int.
      for (uint32_t i : s.indices)
        if (i >= s.vertices.size())
          return "mesh index " + std::to_string(i) + " is past the " + std::to_string(s.vertices.size()) +
                 " vertices";
      return {};
    }
  }
  return "unknown shape kind";
}

OwnedShape BuildShape(const ShapeDesc& s) {
  OwnedShape out;
  std::unique_ptr<btCollisionShape> base;
  switch (s.kind) {
    case ShapeKind::Box:
      base = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      break;
    case ShapeKind::Sphere:
      base = std::make_unique<btSphereShape>(s.radius);
      break;
    // Radius 0.5 and height 2 give a straight part of 1. Height 0.8 would give -0.2, so it is held
    // at 0 and the result is a ball 1 m high.
    case ShapeKind::Capsule:
      // Bullet's capsule height is the straight part between the caps.
      base = std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
      break;
    case ShapeKind::Mesh: {
      // The centre offset is baked into the vertices: a compound of a mesh gains nothing.
      out.meshVertices.reserve(s.vertices.size() * 3);
      for (Vec3 v : s.vertices) {
        out.meshVertices.push_back(v.x + s.center.x);
        out.meshVertices.push_back(v.y + s.center.y);
        out.meshVertices.push_back(v.z + s.center.z);
      }
      out.meshIndices.assign(s.indices.begin(), s.indices.end());
      // Bullet keeps pointers into these two vectors instead of copying them, so they must not be
      // resized afterwards and must live as long as the mesh shape.
      out.mesh = std::make_unique<btTriangleIndexVertexArray>(
          int(out.meshIndices.size() / 3), out.meshIndices.data(), int(3 * sizeof(int)),
          int(s.vertices.size()), out.meshVertices.data(), int(3 * sizeof(btScalar)));
      out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
      return out;
    }
  }
  if (s.center == Vec3{}) {
    out.shape = std::move(base);
    return out;
  }
  // False leaves out the compound's bounds tree, which a single child does not need.
  auto compound = std::make_unique<btCompoundShape>(false, 1);
  compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(s.center)), base.get());
  // The compound holds only a raw pointer to its child, so the child is owned beside it.
  out.child = std::move(base);
  out.shape = std::move(compound);
  return out;
}

std::shared_ptr<const OwnedShape> ShapeCache::Get(const ShapeDesc& d) {
  // The key below holds no vertices or indices and could not tell two meshes apart, so each call
  // builds a new one.
  if (d.kind == ShapeKind::Mesh) return std::make_shared<const OwnedShape>(BuildShape(d));
  Key key{float(int(d.kind)), d.halfExtents.x, d.halfExtents.y, d.halfExtents.z, d.radius,
          d.height,           d.center.x,      d.center.y,      d.center.z};
  // Only what the kind reads tells two shapes apart.
  if (d.kind != ShapeKind::Box) key[1] = key[2] = key[3] = 0;
  // A box with a leftover radius of 3 thus shares its key with the same box at radius 0.
  if (d.kind == ShapeKind::Box) key[4] = 0;
  if (d.kind != ShapeKind::Capsule) key[5] = 0;
  // The map holds weak pointers: a shape lives only while someone outside the cache holds it, and
  // an expired entry is refilled below.
  std::weak_ptr<const OwnedShape>& kept = shapes_[key];
  if (auto shape = kept.lock()) return shape;
  auto shape = std::make_shared<const OwnedShape>(BuildShape(d));
  // Stored before the sweep, which would otherwise see this new entry as expired and erase it.
  kept = shape;
  if (shapes_.size() >= sweepAt_) {
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.expired(); });
    // The next sweep waits until the map doubles, with a floor of 64: 100 survivors give 200, 10
    // give 64.
    sweepAt_ = std::max<size_t>(64, 2 * shapes_.size());
  }
  return shape;
}

}  // namespace phys
