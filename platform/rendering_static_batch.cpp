/*
 * Bakes static mesh renderers into one world-space mesh per material. Merged returns its cached
 * list until MarkDirty is called; then it walks the renderers, finds or makes the mesh for each
 * one's first material, and Append adds the geometry, with normals turned by NormalMatrixOf.
 * Transforms are read only during a rebuild, so a renderer moved later keeps its old place in the
 * merge until the next one.
 */
#include "platform/rendering_static_batch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

void NormalMatrixOf(const Mat4& m, float out[3][3]) {
  float a[3][3];
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) a[c][r] = m.m[c][r];
  // Taking the other rows and columns cyclically builds the sign into the order of the products,
  // so no alternating sign is applied.
  auto cofactor = [&](int r, int c) {
    int c1 = (c + 1) % 3, c2 = (c + 2) % 3, r1 = (r + 1) % 3, r2 = (r + 2) % 3;
    return a[c1][r1] * a[c2][r2] - a[c2][r1] * a[c1][r2];
  };
  float det = a[0][0] * cofactor(0, 0) + a[1][0] * cofactor(0, 1) + a[2][0] * cofactor(0, 2);
  // A zero scale on one axis makes the determinant 0; the result is then an all-zero matrix
  // instead of infinities.
  float inv = std::abs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // Cofactors divided by the determinant: the inverse transposed, column-major.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c][r] = cofactor(r, c) * inv;
}

namespace {
void Append(StaticMesh& into, const MeshData& mesh, const Mat4& model) {
  float n[3][3];
  NormalMatrixOf(model, n);
  // Read before any vertex is added: with 100 vertices already merged, the mesh's index 3 becomes
  // 103.
  auto base = uint32_t(into.mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3 p = model.TransformPoint(mesh.positions[i]);
    into.mesh.positions.push_back(p);
    Vec3 v = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
    into.mesh.normals.push_back(Vec3{n[0][0] * v.x + n[1][0] * v.y + n[2][0] * v.z,
                                     n[0][1] * v.x + n[1][1] * v.y + n[2][1] * v.z,
                                     n[0][2] * v.x + n[1][2] * v.y + n[2][2] * v.z}
                                    .Normalized());
    into.mesh.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{});
    into.boundsMin = {std::min(into.boundsMin.x, p.x), std::min(into.boundsMin.y, p.y),
                      std::min(into.boundsMin.z, p.z)};
    into.boundsMax = {std::max(into.boundsMax.x, p.x), std::max(into.boundsMax.y, p.y),
                      std::max(into.boundsMax.z, p.z)};
  }
  for (uint32_t index : mesh.indices) into.mesh.indices.push_back(base + index);
}
}  // namespace

const std::vector<std::unique_ptr<StaticMesh>>& StaticBatcher::Merged(
    const std::vector<const MeshRenderer*>& renderers) {
  if (!dirty_) return merged_;
  dirty_ = false;
  ++generation_;
  merged_.clear();
  // Materials in the order they first appear, so the result does not depend on addresses.
  std::map<const Material*, size_t> slot;
  constexpr float kBig = std::numeric_limits<float>::max();
  for (const MeshRenderer* r : renderers) {
    const MeshData* mesh = r->Mesh();
    if (!mesh || mesh->indices.empty()) continue;
    const Material* material = r->GetMaterial(0);
    auto [it, added] = slot.emplace(material, merged_.size());
    if (added) {
      merged_.push_back(std::make_unique<StaticMesh>());
      merged_.back()->material = material;
      // Inverted bounds, so the first vertex sets both ends.
      merged_.back()->boundsMin = {kBig, kBig, kBig};
      merged_.back()->boundsMax = {-kBig, -kBig, -kBig};
    }
    Append(*merged_[it->second], *mesh, r->GetTransform().LocalToWorld());
  }
  return merged_;
}
