// The streets' surface for the career level: one of four road materials on the mesh renderer
// beside it, one per block of ten levels.
#pragma once

#include "platform/engine.h"
#include "platform/rendering.h"

class RuntimeRoadMat : public Behaviour {
 public:
  MaterialAsset Road1, Road2, Road3, Road4;  // designer-set: levels 1-10, 11-20, 21-30, 31-40

  // The road of career level `level` (1..4), or 0 for a number outside the career (1..40).
  static int RoadForLevel(int level);

  void Start() override;
  static void Describe(ClassInfo<RuntimeRoadMat>& c);
};
