// Per-run statics without hand-written resets: the singleton slot and sets of defaults, each put
// back by a new run, and the slot described to data and the console as the reference it holds.
#include "platform/per_run.h"

#include "tests/support/runtime_fixture.h"

namespace {
class SlotHolder : public Behaviour {
 public:
  static inline SingletonSlot<SlotHolder> Instance;  // first live one keeps it
  static inline SingletonSlot<SlotHolder> Latest;    // each new one takes it
  void OnCreate() override {
    Instance.ClaimIfEmpty(this);
    Latest = this;
  }
  static void Describe(ClassInfo<SlotHolder>& c) { c.Inherit<Behaviour>().Static("Instance", &Instance); }
};
REGISTER_CLASS(SlotHolder);

struct Counters {
  int lives = 3;
  bool seen = false;
};
PerRunValues<Counters> counters;
int& lives = counters.lives;  // a plain name for one of them, as game statics keep theirs
}  // namespace

class PerRun : public RuntimeTest {};

TEST_F(PerRun, SlotKeepsItsClaimRulesAndANewRunEmptiesIt) {
  LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "SlotHolder"}]},
                            {"name": "B", "components": [{"type": "SlotHolder"}]}]})");
  EXPECT_EQ(SlotHolder::Instance.Get(), Get<SlotHolder>("A"));
  EXPECT_EQ(SlotHolder::Latest.Get(), Get<SlotHolder>("B"));

  Rt().Destroy(Find("A"));
  Frames(1);
  EXPECT_FALSE(SlotHolder::Instance) << "the holder is gone";
  SlotHolder::Instance.ClaimIfEmpty(Get<SlotHolder>("B"));
  EXPECT_EQ(SlotHolder::Instance.Get(), Get<SlotHolder>("B"));

  Ref<SlotHolder> copy = SlotHolder::Instance;  // reads as the Ref it is
  Restart();
  EXPECT_FALSE(SlotHolder::Instance);
  EXPECT_FALSE(SlotHolder::Latest);
  EXPECT_FALSE(copy) << "the old run's objects are gone too";
}

TEST_F(PerRun, DefaultsComeBackWithEachNewRun) {
  lives = 0;
  counters.seen = true;
  Restart();
  EXPECT_EQ(lives, 3);
  EXPECT_FALSE(counters.seen);
}

TEST_F(PerRun, SlotIsDescribedAsAReference) {
  const FieldInfo* field = Classes::Find("SlotHolder")->FindField("Instance");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isStatic);
  EXPECT_EQ(field->typeName, "reference");
}
