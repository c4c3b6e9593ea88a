// A character model's skin for the career level: one of six materials on the skinned mesh
// renderer beside it, the same skin for pairs of neighbouring levels. The hero's own skin is the
// store's choice (SkinController); this dresses the enemies and bystanders.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

class RuntimeMat : public Behaviour {
 public:
  std::vector<MaterialAsset> NewMaterial;  // designer-set: at least six skins

  // The skin of career level `level` (0..5), or -1 for a number outside the career (1..40).
  static int SkinForLevel(int level);

  void Start() override;
  static void Describe(ClassInfo<RuntimeMat>& c);
};
