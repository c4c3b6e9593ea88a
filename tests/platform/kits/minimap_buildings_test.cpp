// The minimap's buildings: sampled again whenever the hero moves or turns, and drawn again as they
// were while the hero stands, with the same strips a fresh sampling gives.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/minimap.h"
#include "platform/ui_system.h"
#include "tests/support/runtime_fixture.h"

namespace {
bool SameDraws(const std::vector<GuiDraw>& a, const std::vector<GuiDraw>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].texture != b[i].texture || a[i].rect.x != b[i].rect.x || a[i].rect.y != b[i].rect.y ||
        a[i].rect.width != b[i].rect.width || a[i].rect.height != b[i].rect.height)
      return false;
  return true;
}
}  // namespace

class MinimapBuildings : public RuntimeTest {
 protected:
  std::vector<GuiDraw> Drawn() {
    Frames(1);
    return Rt().GetSystem<UiSystem>()->GuiDraws();
  }
};

TEST_F(MinimapBuildings, StripsFollowTheHeroAndStayWhileHeStands) {
  LoadScene(R"({"objects": [
    {"name": "Map", "components": [{"type": "Minimap", "target": "Hero", "range": 60, "corner": [0, 0], "size": 200}]},
    {"name": "Hero", "tag": "Player"},
    {"name": "Block", "position": [20, 5, 0], "components": [{"type": "BoxCollider", "size": [10, 10, 10]}]},
    {"name": "Tower", "position": [-10, 5, 25], "components": [{"type": "BoxCollider", "size": [6, 10, 6]}]}]})");
  std::vector<GuiDraw> first = Drawn();
  ASSERT_GT(first.size(), 4u) << "rim, ground, arrow and the buildings' strips";
  EXPECT_TRUE(SameDraws(Drawn(), first)) << "nothing moved";

  Transform& hero = Find("Hero")->GetTransform();
  hero.SetPosition({0.0001f, 0, 0});  // far below a pixel
  EXPECT_TRUE(SameDraws(Drawn(), first));

  hero.SetPosition({7, 0, -3});
  std::vector<GuiDraw> moved = Drawn();
  EXPECT_FALSE(SameDraws(moved, first)) << "the buildings slide across the map";
  Get<Minimap>("Map")->BuildGrid();  // a fresh grid: the strips are sampled anew
  EXPECT_TRUE(SameDraws(Drawn(), moved)) << "the kept strips are those a fresh sampling gives";

  hero.SetRotation(Quat::FromEulerDegrees({0, 40, 0}));
  EXPECT_FALSE(SameDraws(Drawn(), moved)) << "the map turns with the hero";
}
