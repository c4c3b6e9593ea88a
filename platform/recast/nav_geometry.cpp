/*
 * Appends ground quads, boxes and transformed meshes to one shared triangle soup. Each helper
 * notes the vertex count before it adds its own vertices and offsets its indices by that count, so
 * shapes can be added in any order. Winding carries meaning: it decides which way a face points.
 */
#include "platform/recast/nav_geometry.h"

#include <utility>

void NavGeometry::AddGround(float minX, float minZ, float maxX, float maxZ, float y) {
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {{minX, y, minZ}, {maxX, y, minZ}, {maxX, y, maxZ}, {minX, y, maxZ}});
  // Wound so that the face points up (see NavMesh::Bake).
  triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void NavGeometry::AddBox(Vec3 center, Vec3 halfSize, Quat rotation) {
  int base = static_cast<int>(vertices.size());
  // The bits of i pick the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{(i & 1) ? halfSize.x : -halfSize.x, (i & 2) ? halfSize.y : -halfSize.y,
                (i & 4) ? halfSize.z : -halfSize.z};
    vertices.push_back(center + rotation * corner);
  }
  // Two triangles per side, each facing out of the box: its top is ground, its sides walls.
  static constexpr int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                        {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& face : kFaces) {
    for (int k : face) triangles.push_back(base + k);
  }
}

void NavGeometry::AddMesh(std::span<const Vec3> localVertices, std::span<const int> localTriangles,
                          const Mat4& toWorld) {
  int base = static_cast<int>(vertices.size());
  for (const Vec3& v : localVertices) vertices.push_back(toWorld.TransformPoint(v));
  Vec3 origin = toWorld.TransformPoint({0, 0, 0});
  Vec3 x = toWorld.TransformPoint({1, 0, 0}) - origin, y = toWorld.TransformPoint({0, 1, 0}) - origin,
       z = toWorld.TransformPoint({0, 0, 1}) - origin;
  // A negative determinant means the transform mirrors. Scaling x by -1 gives -1, and swapping two
  // indices turns each face back outward.
  bool mirrored = Dot(x, Cross(y, z)) < 0;
  // One or two indices left over at the end are ignored.
  for (std::size_t i = 0; i + 2 < localTriangles.size(); i += 3) {
    int a = localTriangles[i], b = localTriangles[i + 1], c = localTriangles[i + 2];
    if (mirrored) std::swap(b, c);
    triangles.insert(triangles.end(), {base + a, base + b, base + c});
  }
}
