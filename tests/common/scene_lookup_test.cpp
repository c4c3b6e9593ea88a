// Scene lookups keep their answer between scans: the kept answer must follow every change of the
// scene's contents, or a part added, destroyed or moved away would be missed or used after it is gone.
#include "common/scene_lookup.h"

#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.h"

namespace {
// An interface a component implements, looked up as such.
struct LookupMark {
  virtual ~LookupMark() = default;
};
class MarkedPart : public Behaviour, public LookupMark {
 public:
  static void Describe(ClassInfo<MarkedPart>& c) { c.Inherit<Behaviour>(); }
};
}  // namespace
REGISTER_CLASS(MarkedPart);

class SceneLookupTest : public RuntimeTest {};

TEST_F(SceneLookupTest, KeptAnswersFollowPartsAddedDestroyedAndMovedAway) {
  LoadScene(R"({"objects": [{"name": "A"}, {"name": "B"}]})");
  Scene* scene = Rt().ActiveScene();
  EXPECT_EQ(SceneLookup::FindIn<LookupMark>(scene), nullptr);  // none, and that answer is kept

  // Added at run time: found at once, through the interface, on the first object that has one.
  auto* onB = Find("B")->AddComponent<MarkedPart>();
  EXPECT_EQ(SceneLookup::FindIn<LookupMark>(scene), static_cast<LookupMark*>(onB));
  auto* onA = Find("A")->AddComponent<MarkedPart>();
  EXPECT_EQ(SceneLookup::FindIn<MarkedPart>(scene), onA);

  // Destroyed: gone from the answer in the same frame, before it is freed.
  Rt().Destroy(onA);
  EXPECT_EQ(SceneLookup::FindIn<MarkedPart>(scene), onB);
  Rt().Destroy(Find("B"));
  EXPECT_EQ(SceneLookup::FindIn<MarkedPart>(scene), nullptr);
  Frames(1);

  // A new object's part, and one carried to the scene kept across loads.
  GameObject* c = Rt().CreateObject("C");
  auto* onC = c->AddComponent<MarkedPart>();
  EXPECT_EQ(SceneLookup::FindIn<MarkedPart>(scene), onC);
  Rt().KeepAcrossLoads(c);
  EXPECT_EQ(SceneLookup::FindIn<MarkedPart>(scene), nullptr);
  EXPECT_EQ(SceneLookup::FindIn<MarkedPart>(&Rt().KeptScene()), onC);
}
