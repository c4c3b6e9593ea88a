// Timed sequences and delayed calls: waits under time scales, ending rules, cancellation.
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "tests/support/runtime_fixture.h"

namespace {
// Exercises work spread over frames: coroutine sequences, calls delayed by name, and scene loads
// that take effect later. Waiter counts each step it completes and each call it receives, so a
// test starts something, advances the clock with Frames or RunFor, and compares the counts; the
// scheduler's own count shows whether anything was left behind. Keeper holds one static instance
// that lives on across scene loads and destroys later copies of itself, which the Scenes tests use
// to check what survives a load.
class Waiter : public Behaviour {
 public:
  float seconds = 1;
  int steps = 0;  // waits completed
  int fired = 0;  // delayed calls received
  // Negative means not finished yet, since game time does not go below zero.
  double finishedAt = -1;

  // Has no end of its own, so it stops only when something ends it from outside. It reads seconds
  // afresh on each round, and counts a step only after the wait is over.
  Sequence WaitLoop() {
    for (;;) {
      co_await Wait(seconds);
      ++steps;
      finishedAt = Time::GameTime();
    }
  }
  Sequence Inner() {
    co_await NextFrame();
    ++steps;
  }
  // Waits for a whole child sequence twice, so finishedAt is set only after both have taken their
  // frame.
  Sequence Outer() {
    co_await Inner();
    co_await Inner();
    finishedAt = Time::GameTime();
  }
  void Fire() { ++fired; }

  // Fire must be listed as an operation, because delayed calls look it up by this name.
  static void Describe(ClassInfo<Waiter>& c) {
    c.Field("seconds", &Waiter::seconds).Field("steps", &Waiter::steps).Op("Fire", &Waiter::Fire);
  }
};
REGISTER_CLASS(Waiter);

class Keeper : public Behaviour {
 public:
  static inline Ref<Keeper> instance;
  // The first instance claims the static and moves its object out of reach of scene loads. One
  // created later finds it taken and destroys its own object, not the kept one.
  void OnCreate() override {
    if (!instance) {
      instance = this;
      KeepAcrossLoads(&GetGameObject());
    } else if (instance.Get() != this) {
      Destroy(&GetGameObject());
    }
  }
  static void Describe(ClassInfo<Keeper>&) {}
};
REGISTER_CLASS(Keeper);
// The static outlives a single runtime, so it is cleared between runs; otherwise a test could
// start with the instance of the one before.
void ResetKeeper() { Keeper::instance = nullptr; }
REGISTER_RUN_STATICS(ResetKeeper);

class Sequences : public RuntimeTest {
 protected:
  Waiter* MakeWaiter(float seconds) {
    LoadScene(R"({"objects": [{"name": "W", "components": [{"type": "Waiter"}]}]})");
    auto* w = Get<Waiter>("W");
    w->seconds = seconds;
    return w;
  }
};

TEST_F(Sequences, WaitsFollowScaledTimeAndASmallScaleSlowsWithoutStopping) {
  Waiter* w = MakeWaiter(1);
  w->StartSequence(w->WaitLoop());
  RunFor(3.0);
  EXPECT_EQ(w->steps, 3);
  Time::SetTimeScale(0.001f);
  // Game time stands at about 3.01 s here and the fourth wait ends at 4 s, so no step is due yet.
  Frames(600);  // 10 s of real frames = 0.01 s of game time
  EXPECT_EQ(w->steps, 3);
  // RunFor counts game seconds, not real ones, so at this scale it runs about 60,000 frames.
  RunFor(1.0);  // a thousandfold more frames, but it still gets there
  EXPECT_EQ(w->steps, 4);
}

TEST_F(Sequences, ChildSequencesRunToTheirEndBeforeTheParentGoesOn) {
  Waiter* w = MakeWaiter(1);
  w->StartSequence(w->Outer());
  // Within this one frame the first Inner ends, Outer goes on and starts the second, and that
  // one's NextFrame holds until the following frame. Hence one step and no finish time yet.
  Frames(1);
  EXPECT_EQ(w->steps, 1);
  EXPECT_LT(w->finishedAt, 0);
  Frames(1);
  EXPECT_EQ(w->steps, 2);
  EXPECT_GT(w->finishedAt, 0);
}

TEST_F(Sequences, EndOnDeactivationStopAllAndSceneLoad) {
  Waiter* w = MakeWaiter(0.5f);
  w->StartSequence(w->WaitLoop());
  RunFor(1.0);
  EXPECT_EQ(w->steps, 2);
  // Off and on again with no frame between: the sequence ends at the moment of deactivation, so
  // switching the object back on does not bring it back.
  w->GetGameObject().SetActive(false);
  w->GetGameObject().SetActive(true);
  RunFor(2.0);
  EXPECT_EQ(w->steps, 2);  // deactivation ended it for good

  w->StartSequence(w->WaitLoop());
  w->StopAllSequences();
  RunFor(1.0);
  EXPECT_EQ(w->steps, 2);

  w->StartSequence(w->WaitLoop());
  // Just one: the sequences ended above are gone from the scheduler and not merely paused.
  EXPECT_EQ(Rt().GetScheduler().Count(), 1u);
  LoadScene(R"({"objects": []})");
  EXPECT_EQ(Rt().GetScheduler().Count(), 0u);
}

TEST_F(Sequences, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
  Waiter* w = MakeWaiter(1);
  w->GetGameObject().SetActive(false);
  w->StartSequence(w->WaitLoop());
  // The sequence is dropped, not stored until the object becomes active.
  EXPECT_EQ(Rt().GetScheduler().Count(), 0u);
  EXPECT_TRUE(Log::CapturedContains("its object is inactive"));
}

TEST_F(Sequences, DelayedCallsFireOnScaledTimeAndCancelByName) {
  Waiter* w = MakeWaiter(1);
  w->CallLater("Fire", 1.0f);
  EXPECT_TRUE(w->IsCallPending("Fire"));
  RunFor(0.9);
  EXPECT_EQ(w->fired, 0);
  // 0.9 + 0.2 passes the 1 s delay, and a single call is no longer pending once it has fired.
  RunFor(0.2);
  EXPECT_EQ(w->fired, 1);
  EXPECT_FALSE(w->IsCallPending("Fire"));

  w->CallLater("Fire", 1.0f);
  w->CancelCall("Fire");
  RunFor(2.0);
  EXPECT_EQ(w->fired, 1);

  // The first number is the delay before the first call, the second the interval. Calls come at
  // 0.5, 1, 1.5 and 2 s, which with the earlier one makes 5. The extra 0.01 s keeps rounding from
  // losing the last.
  w->CallRepeating("Fire", 0.5f, 0.5f);
  RunFor(2.01);
  EXPECT_EQ(w->fired, 5);
  Destroy(&w->GetGameObject());
  Frames(1);
  EXPECT_EQ(Rt().GetScheduler().Count(), 0u);

  LoadScene(R"({"objects": [{"name": "W2", "components": [{"type": "Waiter"}]}]})");
  Get<Waiter>("W2")->CallLater("NoSuchOperation", 1);
  EXPECT_TRUE(Log::CapturedContains("no operation without argument named \"NoSuchOperation\""));
}

TEST_F(Sequences, ObjectsDestroyedTogetherEndTheirSequencesAndCallsAndNoOneElses) {
  LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "Waiter"}]},
                             {"name": "B", "components": [{"type": "Waiter"}]},
                             {"name": "C", "components": [{"type": "Waiter"}]}]})");
  std::vector<Waiter*> waiters{Get<Waiter>("A"), Get<Waiter>("B"), Get<Waiter>("C")};
  for (Waiter* w : waiters) {
    w->seconds = 0.5f;
    w->StartSequence(w->WaitLoop());
    w->StartSequence(w->Outer());
    w->CallRepeating("Fire", 0.5f, 0.5f);
  }
  Waiter* survivor = waiters[1];
  // The first and the last are destroyed in the same frame, so entries to remove lie on both sides
  // of those that must stay.
  Destroy(&waiters[0]->GetGameObject());
  Destroy(&waiters[2]->GetGameObject());
  Frames(1);
  // Nothing of the destroyed two is left; the survivor's loop and nested sequence go on.
  EXPECT_GT(Rt().GetScheduler().CountFor(*survivor), 1u);
  // The total equals the survivor's own count, so no entry is left for the other two.
  EXPECT_EQ(Rt().GetScheduler().Count(), Rt().GetScheduler().CountFor(*survivor));
  RunFor(1.01);
  EXPECT_EQ(survivor->steps, 2 + 2);  // two Inner steps, then two waits
  EXPECT_EQ(survivor->fired, 2);
}

class Scenes : public CoreContentTest {};

TEST_F(Scenes, LoadReplacesAtEndOfFrameAndAKeptObjectDestroysLaterDuplicates) {
  ASSERT_EQ(Rt().BuildList(), (std::vector<std::string>{"First", "Second"}));
  // Only a request: the old scene is still active on the next line and is replaced when the frame
  // ends.
  Rt().LoadScene("First");
  EXPECT_EQ(Rt().ActiveScene()->Name(), "Untitled");
  Frames(1);
  ASSERT_EQ(Rt().ActiveScene()->Name(), "First");
  Ref<Keeper> keeper = Keeper::instance;
  ASSERT_TRUE(keeper);
  EXPECT_EQ(keeper->GetGameObject().GetScene(), &Rt().KeptScene());

  // An index into the build list, where 1 is "Second".
  Rt().LoadScene(1);
  Frames(2);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "Second");
  EXPECT_TRUE(keeper);                                     // survived
  EXPECT_EQ(Rt().FindObjectsOfType<Keeper>().size(), 1u);  // the duplicate destroyed itself
  EXPECT_EQ(Find("Waiter"), nullptr);
}

TEST_F(Scenes, BackgroundLoadReportsProgressAndABadSceneKeepsTheOldOne) {
  auto op = Rt().LoadSceneInBackground("Second");
  EXPECT_FALSE(op->isDone);
  Frames(1);
  // The load is spread over frames: some progress after one, done after three.
  EXPECT_GT(op->progress, 0.0f);
  Frames(2);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "Second");

  // The result is false and the scene loaded before stays whole, with its objects still to be
  // found.
  EXPECT_FALSE(Rt().LoadSceneNow("Broken"));
  EXPECT_EQ(Rt().ActiveScene()->Name(), "Second");
  EXPECT_NE(Find("Marker"), nullptr);

  // An unknown name is reported at the call itself, without waiting for a frame to end.
  Rt().LoadScene("Nowhere");
  EXPECT_TRUE(Log::CapturedContains("no scene named \"Nowhere\" in the build list"));
}
}  // namespace
