// The car-entry rig dressed as the hero: the copied clothing hangs on the rig's bones and goes
// where the rig goes, even where the hero's own piece follows the hero's bones.
#include "character/rig_outfit.h"

#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.h"

namespace {
// A hero whose shirt is carried along its spine (not parented to it), hidden as it is when the
// rig takes its place, and a rig that wears a copy of that shirt on its own spine.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hero", "children": [
    {"name": "Spine", "position": [0, 1.2, 0]},
    {"name": "Skin", "position": [0, 1.3, 0], "components": [{"type": "FollowBone", "bone": "Hero/Spine"}]}]},
  {"name": "Rig", "position": [5, 0, 0], "children": [{"name": "Spine", "position": [0, 1.2, 0]}],
   "components": [{"type": "RigOutfit", "pieces": [{"from": "Skin", "bone": "Rig/Spine", "offset": [0, 0.25, 0]}]}]}]})";
}  // namespace

class RigOutfitTest : public RuntimeTest {};

TEST_F(RigOutfitTest, TheCopiedShirtGoesWithTheRigNotWithTheHiddenHero) {
  LoadScene(kScene);
  Frames(2);
  Get<RigOutfit>("Rig")->Wear(*Find("Hero"));
  Find("Hero")->SetActive(false);
  Frames(2);
  Find("Rig")->GetTransform().SetPosition({8, 0, 3});  // the rig walks to the car's door
  Frames(2);
  Transform* shirt = Find("Rig/Spine")->GetTransform().Find("Skin");
  ASSERT_NE(shirt, nullptr);
  EXPECT_LT(Distance(shirt->Position(), Vec3{8, 1.45f, 3}), 0.01f);
}
