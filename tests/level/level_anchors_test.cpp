// LevelAnchors puts a level's points on the city's anchors: an offset is taken in the anchor's own
// frame and a turn about its up axis, so a point beside a turned anchor lands where the anchor's
// heading says and looks where the level wants.
#include "level/level_anchors.h"

#include "tests/support/runtime_fixture.h"

class LevelAnchorPlacement : public RuntimeTest {};

TEST_F(LevelAnchorPlacement, OffsetsAndTurnsAreTakenInTheAnchorsFrame) {
  LoadScene(R"({"objects": [
    {"name": "Anchor", "position": [10, 0.15, 5], "rotation": [0, 180, 0]},
    {"name": "OnIt"}, {"name": "Beside"}, {"name": "Turned"},
    {"name": "Levels", "components": [{"type": "LevelAnchors", "placements": [
      {"point": "OnIt", "anchor": "Anchor"},
      {"point": "Beside", "anchor": "Anchor", "offset": [-1, -0.15, 6]},
      {"point": "Turned", "anchor": "Anchor", "offset": [0, 0, 2], "turn": 90}]}]}]})");
  struct Case {
    const char* point;
    Vec3 position, forward;
  } cases[] = {
      {"OnIt", {10, 0.15f, 5}, {0, 0, -1}},
      {"Beside", {11, 0, -1}, {0, 0, -1}},     // ahead of a south-facing anchor is south, its right is west
      {"Turned", {10, 0.15f, 3}, {-1, 0, 0}},  // a quarter turn right of south is west
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const Transform& t = Find(c.point)->GetTransform();
    EXPECT_LT(Distance(t.Position(), c.position), 1e-4f);
    EXPECT_LT(Distance(t.Forward(), c.forward), 1e-4f);
  }
}
