// Hook order, start-once rules, destruction and references.
#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.h"

namespace {
std::vector<std::string> journal;

// Writes every hook it receives into the journal, tagged with its `label`.
class HookRecorder : public Behaviour {
 public:
  std::string label = "r";
  Ref<GameObject> spawnOnUpdate;  // instantiated (once) from Update
  bool deactivateSelfInCreate = false;
  Ref<GameObject> destroyOnDestroy;  // destroyed in turn from this one's OnDestroy

  void OnCreate() override {
    journal.push_back(label + ".create");
    if (deactivateSelfInCreate) GetGameObject().SetActive(false);
  }
  void OnEnable() override { journal.push_back(label + ".enable"); }
  void Start() override { journal.push_back(label + ".start"); }
  void FixedStep() override { journal.push_back(label + ".fixed"); }
  void Update() override {
    journal.push_back(label + ".update");
    if (GameObject* t = spawnOnUpdate.Get()) {
      spawnOnUpdate = nullptr;
      GameObject* clone = Runtime::Get().Instantiate(*t, &GetTransform());
      clone->SetActive(true);
      clone->GetComponent<HookRecorder>()->label = "clone";
    }
  }
  void AfterUpdate() override { journal.push_back(label + ".after"); }
  void OnDisable() override { journal.push_back(label + ".disable"); }
  void OnDestroy() override {
    journal.push_back(label + ".destroy");
    if (GameObject* other = destroyOnDestroy.Get()) Runtime::Get().Destroy(other);
  }

  static void Describe(ClassInfo<HookRecorder>& c) {
    c.Field("label", &HookRecorder::label)
        .Field("spawnOnUpdate", &HookRecorder::spawnOnUpdate)
        .Field("deactivateSelfInCreate", &HookRecorder::deactivateSelfInCreate)
        .Field("destroyOnDestroy", &HookRecorder::destroyOnDestroy);
  }
};
REGISTER_CLASS(HookRecorder);

class Lifecycle : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    journal.clear();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunInDocumentedOrderAcrossAFrame) {
  LoadScene(R"({"objects": [
      {"name": "A", "components": [{"type": "HookRecorder", "label": "a"}]},
      {"name": "B", "components": [{"type": "HookRecorder", "label": "b"}]}]})");
  EXPECT_EQ(Take(), (Lines{"a.create", "a.enable", "b.create", "b.enable"}));
  // A 0.02 s frame holds exactly one fixed step.
  Rt().Frame(0.02);
  EXPECT_EQ(Take(), (Lines{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update", "a.after",
                           "b.after"}));
  Rt().Destroy(Find("A"));
  EXPECT_EQ(Take(), Lines{});  // freed at the end of the frame
  Rt().Frame(0.01);
  EXPECT_EQ(Take(), (Lines{"b.update", "b.after", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeFirstFrameAlsoWhenActivatedOrInstantiatedMidFrame) {
  LoadScene(R"({"objects": [
      {"name": "Spawner", "components": [{"type": "HookRecorder", "label": "s", "spawnOnUpdate": "Template"}]},
      {"name": "Template", "active": false, "components": [{"type": "HookRecorder", "label": "t"}]}]})");
  Take();
  Rt().Frame(0.004);
  // The clone (still labelled as its original) is created and enabled inside s.update, and starts
  // before its first frame: the next. Frames of 0.004 s hold no fixed step yet.
  EXPECT_EQ(Take(), (Lines{"s.start", "s.update", "t.create", "t.enable", "s.after"}));
  Rt().Frame(0.004);
  EXPECT_EQ(Take(), (Lines{"clone.start", "s.update", "clone.update", "s.after", "clone.after"}));
  // Deactivating and reactivating never starts again.
  Find("Spawner")->SetActive(false);
  Find("Spawner")->SetActive(true);
  Rt().Frame(0.004);
  EXPECT_EQ(Take(), (Lines{"s.disable", "clone.disable", "s.enable", "clone.enable", "s.update",
                           "clone.update", "s.after", "clone.after"}));
  // An inactive object's behaviour is created on its first activation.
  Find("Template")->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"t.create", "t.enable"}));
}

TEST_F(Lifecycle, AnObjectDestroyedFromAnotherOnesDestroyHookGetsItsOwnHooksAndIsFreed) {
  // A takes B with it; B takes C, a child of a live object, with it.
  LoadScene(R"({"objects": [
      {"name": "A", "components": [{"type": "HookRecorder", "label": "a", "destroyOnDestroy": "B"}]},
      {"name": "B", "components": [{"type": "HookRecorder", "label": "b", "destroyOnDestroy": "Keep/C"}]},
      {"name": "Keep", "children": [{"name": "C", "components": [{"type": "HookRecorder", "label": "c"}]}]}]})");
  Rt().Frame(0.02);
  Take();
  Ref<GameObject> b = Find("B");
  Ref<GameObject> c = Find("Keep/C");
  Rt().Destroy(Find("A"));
  Rt().Frame(0.004);
  EXPECT_EQ(Take(), (Lines{"b.update", "c.update", "b.after", "c.after", "a.disable", "a.destroy",
                           "b.disable", "b.destroy", "c.disable", "c.destroy"}));
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
  EXPECT_TRUE(Find("Keep")->GetTransform().Children().empty());
  Rt().Frame(0.004);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Lifecycle, DestroyedObjectsReadAsEmptyThroughEveryRef) {
  LoadScene(
      R"({"objects": [{"name": "A", "children": [{"name": "Child", "components": [{"type": "HookRecorder"}]}]}]})");
  Ref<GameObject> a = Find("A");
  Ref<GameObject> child = Find("A/Child");
  Ref<HookRecorder> recorder = Get<HookRecorder>("A/Child");
  Ref<Transform> transform = &Find("A/Child")->GetTransform();
  Rt().Destroy(a.Get());
  EXPECT_TRUE(a && child && recorder);  // still there until the end of the frame
  Rt().RunFrames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(child);
  EXPECT_FALSE(recorder);
  EXPECT_FALSE(transform);
  EXPECT_THROW(recorder->label = "x", NullReferenceError);
}

// A behaviour whose Update uses an empty reference.
class Faulty : public Behaviour {
 public:
  Ref<Transform> missing;
  int updates = 0;
  void Update() override {
    ++updates;
    missing->SetPosition({1, 2, 3});
  }
  static void Describe(ClassInfo<Faulty>& c) { c.Field("missing", &Faulty::missing); }
};
REGISTER_CLASS(Faulty);

TEST_F(Lifecycle, NullReferenceIsCaughtAtTheHookAndTheFrameGoesOn) {
  LoadScene(R"({"objects": [{"name": "Bad", "components": [{"type": "Faulty"}]},
                            {"name": "Good", "components": [{"type": "HookRecorder", "label": "g"}]}]})");
  Take();
  Frames(2);
  EXPECT_EQ(Get<Faulty>("Bad")->updates, 2);
  EXPECT_TRUE(Log::CapturedContains("Faulty.Update on \"Bad\": null reference"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "g.update"), 2);
}

TEST_F(Lifecycle, SelfDeactivationInCreationHookSkipsEnable) {
  LoadScene(R"({"objects": [{"name": "A", "components": [
      {"type": "HookRecorder", "label": "a", "deactivateSelfInCreate": true}]}]})");
  EXPECT_EQ(Take(), (Lines{"a.create"}));
  EXPECT_FALSE(Find("A")->ActiveSelf());
}
}  // namespace
