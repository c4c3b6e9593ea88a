// LevelAnchors: puts a level's points (starts, spawn points, enemies, the safe place) onto the
// named anchors of the city the scene instantiates, so that levels never hold coordinates of
// their own and a city generated from another seed keeps every level working.
#pragma once

#include <vector>

#include "platform/engine.h"

struct AnchorPlacement {
  Ref<Transform> point;   // the level's object to place
  Ref<Transform> anchor;  // where it goes: position and rotation are copied in world space
  static void Describe(ClassInfo<AnchorPlacement>& c);
};

class LevelAnchors : public Behaviour {
 public:
  std::vector<AnchorPlacement> placements;

  // At creation, so that every point stands at its anchor before any behaviour starts (the
  // level set-up reads them before the first frame), whether or not its level is shown.
  void OnCreate() override;

  static void Describe(ClassInfo<LevelAnchors>& c);
};
