// LevelAnchors: puts a level's points (starts, spawn points, enemies, the safe place) onto the
// named anchors of the city the scene instantiates, so that levels never hold coordinates of
// their own and a city generated from another seed keeps every level working.
#pragma once

#include <vector>

#include "platform/engine.h"

struct AnchorPlacement {
  Ref<Transform> point;   // the level's object to place
  Ref<Transform> anchor;  // where it goes: position and rotation are copied in world space
  // Metres from the anchor in its own frame (x to its right, z ahead), for a point that belongs
  // beside the anchor rather than on it (a car's task point out on the road off a sidewalk spot).
  Vec3 offset;
  // Degrees about the anchor's up axis that the point is turned from the anchor's heading (a start
  // turned to look along its sidewalk, a car facing the other way in the lane across the road).
  float turn = 0;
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
