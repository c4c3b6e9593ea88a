// A piece placed on a body's root but carried by one of its bones: it keeps the pose it had
// against the bone as the bone turns and moves, itself or another object named as its target.
#include "platform/kits/follow_bone.h"

#include "tests/support/runtime_fixture.h"

namespace {
constexpr const char* kScene = R"({"objects": [
  {"name": "Hero", "position": [2, 0, 0], "children": [
    {"name": "Spine", "position": [0, 1, 0]},
    {"name": "Hat", "position": [0, 1.8, 0]},
    {"name": "Shirt", "position": [0, 1.3, 0.1], "components": [
      {"type": "FollowBone", "bone": "Hero/Spine"},
      {"type": "FollowBone", "bone": "Hero/Spine", "target": "Hero/Hat"}]}]}]})";
}  // namespace

class FollowBoneTest : public RuntimeTest {};

TEST_F(FollowBoneTest, PiecesStayOnTheBoneAsTheBodyFalls) {
  LoadScene(kScene);
  Frames(1);
  Transform& spine = Find("Hero/Spine")->GetTransform();
  Transform& shirt = Find("Hero/Shirt")->GetTransform();
  Transform& hat = Find("Hero/Hat")->GetTransform();
  EXPECT_LT(Distance(shirt.Position(), Vec3{2, 1.3f, 0.1f}), 1e-4f) << "unmoved while the bone is";

  // Falling on its back: the spine lies along -z, so what stood above it lies behind it.
  spine.SetLocalRotation(Quat::FromEulerDegrees({-90, 0, 0}));
  spine.SetLocalPosition({0, 0.3f, 0});
  Frames(1);
  EXPECT_LT(Distance(shirt.Position(), Vec3{2, 0.4f, -0.3f}), 1e-3f) << shirt.Position().y;
  EXPECT_LT(Distance(hat.Position(), Vec3{2, 0.3f, -0.8f}), 1e-3f) << hat.Position().z;
  EXPECT_GT(Dot(shirt.Rotation() * Vec3::Up(), spine.Rotation() * Vec3::Up()), 0.999f);
}
