/*
 * Moves each listed point onto its anchor in a single pass at creation.
 */
#include "level/level_anchors.h"

void AnchorPlacement::Describe(ClassInfo<AnchorPlacement>& c) {
  c.Field("point", &AnchorPlacement::point)
      .Field("anchor", &AnchorPlacement::anchor)
      .Field("offset", &AnchorPlacement::offset)
      .Field("turn", &AnchorPlacement::turn);
}

void LevelAnchors::OnCreate() {
  for (const AnchorPlacement& placement : placements) {
    const Transform& anchor = *placement.anchor;
    // The offset follows the anchor's rotation but not the extra turn. Multiplying the turn on the
    // right makes it a yaw about the anchor's own up axis.
    placement.point->SetPositionAndRotation(
        anchor.Position() + anchor.TransformDirection(placement.offset),
        anchor.Rotation() * Quat::FromEulerDegrees({0, placement.turn, 0}));
  }
}

void LevelAnchors::Describe(ClassInfo<LevelAnchors>& c) {
  c.Inherit<Behaviour>().Field("placements", &LevelAnchors::placements);
}
REGISTER_CLASS(LevelAnchors);
