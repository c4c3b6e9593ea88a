// Static geometry gathered for a bake: a soup of world-space triangles, with helpers for the
// shapes scenes are mostly made of (ground quads and boxes).
#pragma once

#include <span>
#include <vector>

#include "platform/base/math.h"

struct NavGeometry {
  std::vector<Vec3> vertices;  // world positions, metres
  std::vector<int> triangles;  // three indices into `vertices` per triangle

  // A horizontal rectangle at height y from (minX, minZ) to (maxX, maxZ), facing up.
  void AddGround(float minX, float minZ, float maxX, float maxZ, float y = 0);
  // A closed box: `center` and `halfSize` in metres, turned by `rotation` about its centre.
  void AddBox(Vec3 center, Vec3 halfSize, Quat rotation = Quat::Identity());
  // Triangles given in some object's local space, placed by `toWorld` (a mirroring transform
  // has its triangles rewound, so that faces keep pointing outward).
  void AddMesh(std::span<const Vec3> localVertices, std::span<const int> localTriangles, const Mat4& toWorld);
};
