// Transforms, finds and the run's random numbers.
#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.h"

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Transforms : public RuntimeTest {};

TEST_F(Transforms, ReparentingKeepsTheWorldPoseAndChildrenFollowTheirParent) {
  LoadScene(R"({"objects": [
      {"name": "Parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      {"name": "Loose", "position": [1, 2, 3]}]})");
  Transform& parent = Find("Parent")->GetTransform();
  Transform& loose = Find("Loose")->GetTransform();
  loose.SetParent(&parent);
  ExpectNear(loose.Position(), {1, 2, 3});
  EXPECT_EQ(Find("Parent/Loose"), &loose.GetGameObject());
  parent.SetPosition({20, 0, 0});
  ExpectNear(loose.Position(), {11, 2, 3});
  loose.SetParent(nullptr, /*keepWorldPose=*/false);
  EXPECT_EQ(Find("Loose"), &loose.GetGameObject());
  // Refused: an object below itself.
  parent.SetParent(&parent);
  EXPECT_TRUE(Log::CapturedContains("below itself"));
}

// The world matrix and its inverse are kept between reads: each kind of change must renew them,
// at every depth of the tree, including a write from the console's field path.
TEST_F(Transforms, KeptWorldMatricesFollowMovesOfAnyAncestorAndReparenting) {
  LoadScene(R"({"objects": [
      {"name": "A", "position": [10, 0, 0], "children": [{"name": "Mid", "position": [0, 1, 0],
          "children": [{"name": "Leaf", "position": [0, 0, 1]}]}]},
      {"name": "B", "position": [0, 0, -5], "rotation": [0, 90, 0]}]})");
  Transform& a = Find("A")->GetTransform();
  Transform& leaf = Find("A/Mid/Leaf")->GetTransform();
  auto leafOrigin = [&] { return leaf.LocalToWorld().TransformPoint({0, 0, 0}); };
  ExpectNear(leafOrigin(), {10, 1, 1});
  a.SetPosition({20, 0, 0});  // a grandparent moves
  ExpectNear(leafOrigin(), {20, 1, 1});
  ExpectNear(leaf.InverseTransformPoint({20, 1, 1}), {0, 0, 0});
  Find("A/Mid")->GetTransform().SetParent(&Find("B")->GetTransform(), /*keepWorldPose=*/false);
  ExpectNear(leafOrigin(), {1, 1, -5});  // B's turn takes the leaf's +z to +x
  ExpectNear(leaf.InverseTransformPoint({1, 1, -5}), {0, 0, 0});
  // A write through the class description, as data, clones and the console's `set` make it.
  const FieldInfo* field = Classes::Find("Transform")->FindField("localPosition");
  ASSERT_NE(field, nullptr);
  NoRefContext context;
  std::string error;
  ASSERT_TRUE(field->read(&leaf, Json::array({0, 0, 2}), context, error)) << error;
  ExpectNear(leafOrigin(), {2, 1, -5});
}

TEST_F(Transforms, LookAtAndRotateTurnTheForwardAxis) {
  GameObject* o = Rt().CreateObject("Eye");
  o->GetTransform().LookAt({0, 0, -5});
  ExpectNear(o->GetTransform().Forward(), {0, 0, -1});
  o->GetTransform().SetRotation(Quat::Identity());
  o->GetTransform().Rotate({0, 90, 0});
  ExpectNear(o->GetTransform().Forward(), {1, 0, 0});
  ExpectNear(o->GetTransform().InverseTransformPoint(o->GetTransform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(Transforms, FindsSeeActiveObjectsByTagTypeAndPath) {
  LoadScene(R"({"objects": [
      {"name": "Hero", "tag": "Player"},
      {"name": "Enemy1", "tag": "Enemy"}, {"name": "Enemy2", "tag": "Enemy", "active": false},
      {"name": "Root", "children": [{"name": "Leaf", "tag": "Enemy"}]}]})");
  EXPECT_EQ(Rt().FindWithTag("Player"), Find("Hero"));
  EXPECT_EQ(Rt().FindAllWithTag("Enemy").size(), 2u);  // the inactive one is not found
  EXPECT_EQ(Rt().Find("Root/Leaf"), Find("Root/Leaf"));
  EXPECT_EQ(Rt().Find("Enemy2"), nullptr);
  EXPECT_EQ(Rt().FindWithTag("player"), nullptr);  // tags are case-sensitive
}

TEST_F(Transforms, FindsByTagFollowRetagsActivationCreationAndDestructionAtOnce) {
  LoadScene(R"({"objects": [
      {"name": "A", "tag": "Enemy"}, {"name": "B", "tag": "Enemy"},
      {"name": "Group", "children": [{"name": "Leaf", "tag": "Pickup"}]}]})");
  GameObject* a = Find("A");
  GameObject* b = Find("B");
  a->SetTag("Player");  // a tag changed at run time: found under the new one, not the old
  EXPECT_EQ(Rt().FindWithTag("Player"), a);
  EXPECT_EQ(Rt().FindAllWithTag("Enemy"), std::vector<GameObject*>{b});

  GameObject* leaf = Find("Group/Leaf");
  Find("Group")->SetActive(false);  // hidden through its parent
  EXPECT_EQ(Rt().FindWithTag("Pickup"), nullptr);
  Find("Group")->SetActive(true);
  EXPECT_EQ(Rt().FindWithTag("Pickup"), leaf);

  Rt().Destroy(b);  // gone from the finds before the frame ends
  EXPECT_TRUE(Rt().FindAllWithTag("Enemy").empty());
  GameObject* made = Rt().CreateObject("Made");
  made->SetTag("Enemy");
  EXPECT_EQ(Rt().FindWithTag("Enemy"), made);
  Frames(1);
  EXPECT_EQ(Rt().FindAllWithTag("Enemy"), std::vector<GameObject*>{made});
  EXPECT_EQ(Rt().FindWithTag("Player"), a);
}

TEST(RandomNumbers, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 3);
    EXPECT_EQ(x, b.Range(0, 3));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 3);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5);  // an empty range gives its start
}
}  // namespace
