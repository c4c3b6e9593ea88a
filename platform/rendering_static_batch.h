// The merge of static mesh renderers: one world-space mesh per material, rebuilt when a static
// renderer joins, leaves or changes material. This is what lets a whole city block draw in a few
// calls; the renderers keep their objects, colliders and navigation as before.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mesh.h"
#include "platform/rendering.h"

// The inverse transpose of the upper 3x3 of `m` (column-major), which carries normals under any
// scale, mirrored ones included.
void NormalMatrixOf(const Mat4& m, float out[3][3]);

struct StaticMesh {
  const Material* material = nullptr;  // nullptr: the default white
  MeshData mesh;                       // world space
  Vec3 boundsMin, boundsMax;           // metres, world space
};

class StaticBatcher {
 public:
  void MarkDirty() { dirty_ = true; }
  // The merged meshes of `renderers` (the static ones among the registered renderers), rebuilt
  // when marked dirty since the last call. `generation` changes with every rebuild, so a GPU copy
  // knows when to upload again.
  const std::vector<std::unique_ptr<StaticMesh>>& Merged(const std::vector<const MeshRenderer*>& renderers);
  uint64_t Generation() const { return generation_; }

 private:
  bool dirty_ = true;
  uint64_t generation_ = 0;
  std::vector<std::unique_ptr<StaticMesh>> merged_;
};
