#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/anim/anim_fixture.h"

namespace {

// Clip keys for a distinguishable pose: the spine's pitch tells the states apart.
const std::string kClips = R"({ "clips": {
  "T.Still": { "duration": 1, "bones": { "spine": { "rotation": [[0, 0, 0, 0]] } },
               "curves": { "weight": [[0, 1]] } },
  "T.Bow": { "duration": 0.5, "rootVelocity": [0, 0, 2], "bones": { "spine": { "rotation": [[0, 40, 0, 0]] } },
             "events": [ { "time": 0.25, "operation": "Hit", "argument": 2 },
                         { "time": 0.5, "operation": "Done" } ] },
  "T.Walk": { "duration": 1, "rootVelocity": [0, 0, 1.5], "turnRate": 90,
              "bones": { "spine": { "rotation": [[0, -20, 0, 0]] } },
              "curves": { "weight": [[0, 0], [0.5, 1], [1, 0]] },
              "events": [ { "time": 0, "operation": "Step" }, { "time": 0.6, "operation": "Tick" } ] }
} })";

const std::string kController = R"({
  "rig": "humanoid", "defaultState": "Still",
  "parameters": [ { "name": "go", "type": "bool" }, { "name": "bow", "type": "trigger" },
                  { "name": "speed", "type": "float", "default": 0.5 },
                  { "name": "mode", "type": "int", "default": 3 },
                  { "name": "weight", "type": "float" } ],
  "states": [ { "name": "Still", "clip": "T.Still", "loop": true },
              { "name": "Bow", "clip": "T.Bow" },
              { "name": "Walk", "clip": "T.Walk", "loop": true } ],
  "anyState": [ { "to": "Bow", "conditions": [ { "parameter": "bow" } ] } ],
  "transitions": [
    { "from": "Still", "to": "Walk", "exitTime": 0.5, "blend": 0.2,
      "conditions": [ { "parameter": "go", "equals": true } ] },
    { "from": "Walk", "to": "Still", "conditions": [ { "parameter": "speed", "less": 0.1 } ] },
    { "from": "Bow", "to": "Still", "exitTime": 1 } ]
})";

// The same controller starting in its looping walk.
AnimationLibrary WithWalker(AnimationLibrary library) {
  std::string walker = kController;
  walker.replace(walker.find(R"("defaultState": "Still")"), 23, R"("defaultState": "Walk" )");
  Status added = library.AddController(walker, "walker.json", "walker");
  EXPECT_TRUE(added) << added.Error();
  return library;
}

float SpinePitch(const Pose& pose) {
  return (pose[HumanBone::Spine].rotation * Vec3::Up()).z;  // > 0 bowed forward
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  AnimationLibrary library = WithWalker(LibraryWith(kClips, kController));
  AnimationMachine machine{library.FindController("test")};
  AnimationMachine walker{library.FindController("walker")};  // starts in Walk
  AnimationFrame frame;
};

TEST_F(MachineTest, ParametersStartAtDefaultsAndRejectWrongNamesAndTypes) {
  EXPECT_EQ(machine.GetFloat("speed"), 0.5f);
  EXPECT_EQ(machine.GetInt(NameId::Of("mode")), 3);
  EXPECT_EQ(machine.GetBool("go"), false);
  EXPECT_FALSE(machine.SetBool("speed", true));  // float, not bool
  EXPECT_FALSE(machine.SetFloat("nope", 1));
  EXPECT_FALSE(machine.SetFloat("speed", NAN));
  EXPECT_FALSE(machine.GetInt("go").has_value());
  EXPECT_EQ(machine.GetFloat("speed"), 0.5f);
  EXPECT_TRUE(machine.SetInt(NameId::Of("mode"), 7));
  EXPECT_EQ(machine.GetInt("mode"), 7);
}

TEST_F(MachineTest, TriggerMovesToItsStateOnceAndIsConsumed) {
  machine.Update(0.1f, frame);
  ASSERT_TRUE(machine.SetTrigger("bow"));
  EXPECT_EQ(machine.GetBool("bow"), true);
  machine.Update(0.1f, frame);
  EXPECT_EQ(machine.CurrentStateName(), "Bow");
  EXPECT_EQ(machine.GetBool("bow"), false);
  EXPECT_GT(SpinePitch(frame.pose), 0.5f);
  // Consumed: the one-shot plays out and returns, and does not restart by itself.
  Play(machine, 0.6f, 0.1f, frame);
  EXPECT_EQ(machine.CurrentStateName(), "Still");
  Play(machine, 1, 0.1f, frame);
  EXPECT_EQ(machine.CurrentStateName(), "Still");
  // A reset trigger fires nothing.
  machine.SetTrigger("bow");
  machine.ResetTrigger("bow");
  machine.Update(0.1f, frame);
  EXPECT_EQ(machine.CurrentStateName(), "Still");
}

// Walk's ways out test parameters alone, so a walker that stays in Walk stops trying them until a
// parameter changes; each kind of write (by name, by kept place, a trigger) still gets its answer.
TEST_F(MachineTest, StateWithoutExitTimesStillLeavesOnAParameterChange) {
  Play(walker, 1, 0.1f, frame);
  ASSERT_EQ(walker.CurrentStateName(), "Walk");
  AnimatorParameter speed("speed");
  EXPECT_TRUE(walker.SetFloat(speed, 0.5f));  // the value it has: nothing to try again
  walker.Update(0.1f, frame);
  EXPECT_EQ(walker.CurrentStateName(), "Walk");
  EXPECT_TRUE(walker.SetFloat(speed, 0.05f));
  walker.Update(0.1f, frame);
  EXPECT_EQ(walker.CurrentStateName(), "Still");

  walker.SetFloat("speed", 0.5f);
  walker.SetBool("go", true);
  Play(walker, 1, 0.1f, frame);
  ASSERT_EQ(walker.CurrentStateName(), "Walk");
  walker.SetFloat("speed", 0.0f);
  walker.Update(0.1f, frame);
  EXPECT_EQ(walker.CurrentStateName(), "Still");
  Play(walker, 1, 0.1f, frame);
  walker.SetFloat("speed", 0.5f);
  Play(walker, 1, 0.1f, frame);
  ASSERT_EQ(walker.CurrentStateName(), "Walk");
  walker.SetTrigger("bow");
  walker.Update(0.1f, frame);
  EXPECT_EQ(walker.CurrentStateName(), "Bow");
}

TEST_F(MachineTest, BoolTransitionWaitsForExitTimeThenBlends) {
  machine.SetBool("go", true);
  machine.Update(0.2f, frame);  // normalised 0.2: before the exit time
  machine.Update(0.2f, frame);  // 0.4
  EXPECT_EQ(machine.CurrentStateName(), "Still");
  EXPECT_FALSE(machine.InTransition());
  machine.Update(0.2f, frame);  // 0.6: crossed 0.5 during this update
  machine.Update(0.1f, frame);  // the transition starts, half-way through its 0.2 s blend
  EXPECT_TRUE(machine.InTransition());
  EXPECT_EQ(machine.NextStateName(), "Walk");
  // Half-way: the spine sits between upright (0) and leaning back (-20 degrees).
  float halfway = SpinePitch(frame.pose);
  EXPECT_LT(halfway, -0.05f);
  EXPECT_GT(halfway, std::sin(-20 * kDegToRad) + 0.05f);
  machine.Update(0.1f, frame);
  EXPECT_FALSE(machine.InTransition());
  EXPECT_EQ(machine.CurrentStateName(), "Walk");
  EXPECT_NEAR(SpinePitch(frame.pose), std::sin(-20 * kDegToRad), 1e-4f);
}

TEST_F(MachineTest, LoopingExitTimeWaitsForTheNextPassWhenTheConditionComesLate) {
  machine.Update(0.6f, frame);
  machine.Update(0.1f, frame);  // the crossing of 0.5 is checked here, with "go" still false
  machine.SetBool("go", true);
  for (float dt : {0.3f, 0.01f, 0.5f}) {  // on to 1.51 without a check after a crossing
    machine.Update(dt, frame);
    EXPECT_FALSE(machine.InTransition()) << machine.NormalizedTime();
  }
  machine.Update(0.01f, frame);  // checks the crossing of 1.5
  EXPECT_TRUE(machine.InTransition());
}

struct EventCase {
  const char* name;
  float dt;
  float seconds;
  std::vector<std::string> expected;
};

class EventTest : public MachineTest, public ::testing::WithParamInterface<EventCase> {};

// The walk loop has "Step" at 0 and "Tick" at 0.6 of each 1-second pass.
TEST_P(EventTest, EachEventFiresOncePerPassOfItsTime) {
  EXPECT_EQ(Play(walker, GetParam().seconds, GetParam().dt, frame), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Loop, EventTest,
    ::testing::Values(
        EventCase{"SmallSteps", 1 / 60.0f, 1.9f, {"Step", "Tick", "Step", "Tick"}},
        EventCase{"StepsLandOnEventTimes", 0.2f, 1.2f, {"Step", "Tick", "Step"}},
        EventCase{"OneUpdateSpansAnEventAndTheWrap", 0.7f, 1.4f, {"Step", "Tick", "Step"}},
        EventCase{"OneUpdateSpansSeveralPasses", 3, 3, {"Step", "Tick", "Step", "Tick", "Step", "Tick"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MachineTest, OneShotEventsFireOnceIncludingTheOneAtTheEnd) {
  machine.SetTrigger("bow");
  std::vector<std::string> fired = Play(machine, 2, 0.125f, frame);
  EXPECT_EQ(fired, (std::vector<std::string>{"Hit", "Done"}));
  // One update spanning the whole clip, which then leaves at once: both still fire.
  AnimationMachine other(library.FindController("test"));
  other.SetTrigger("bow");
  std::vector<std::string> once = Play(other, 1, 1, frame);
  EXPECT_EQ(once, (std::vector<std::string>{"Hit", "Done"}));
}

TEST_F(MachineTest, EventCarriesItsArgument) {
  machine.SetTrigger("bow");
  machine.Update(0.3f, frame);
  ASSERT_EQ(frame.events.size(), 1u);
  EXPECT_EQ(frame.events[0].event->argument.kind, EventArgument::Kind::Int);
  EXPECT_EQ(frame.events[0].event->argument.intValue, 2);
}

TEST_F(MachineTest, RootMotionOverAClipMatchesItsVelocityAndTurnRate) {
  for (float dt : {1 / 60.0f, 0.1f, 0.37f}) {
    Vec3 moved;
    float turned = 0;
    for (float t = 0; t < 2 - 1e-5f; t += dt) {
      walker.Update(std::min(dt, 2 - t), frame);
      moved += frame.deltaPosition;
      turned += frame.deltaTurnDegrees;
    }
    EXPECT_NEAR(moved.z, 3.0f, 1e-3f) << dt;
    EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
    EXPECT_NEAR(turned, 180.0f, 0.05f);
  }
  walker.Update(0.5f, frame);
  Vec3 turnedForward = frame.deltaRotation * Vec3::Forward();
  EXPECT_NEAR(turnedForward.x, std::sin(45 * kDegToRad), 1e-4f);  // positive turns right
  // A one-shot clip moves the root only while it plays: 0.5 s at 2 m/s.
  machine.SetTrigger("bow");
  machine.Update(5, frame);
  EXPECT_NEAR(frame.deltaPosition.z, 1.0f, 1e-5f);
}

TEST_F(MachineTest, FloatCurveIsReadBackAndDrivesTheParameterOfItsName) {
  EXPECT_FALSE(machine.CurveValue(NameId::Of("missing")).has_value());
  machine.Update(0.1f, frame);
  EXPECT_FLOAT_EQ(*machine.CurveValue(NameId::Of("weight")), 1);
  EXPECT_FLOAT_EQ(*machine.GetFloat("weight"), 1);
  walker.Update(0.25f, frame);  // half-way up the walk's ramp from 0 to 1
  EXPECT_NEAR(*walker.CurveValue(NameId::Of("weight")), 0.5f, 1e-4f);
  EXPECT_NEAR(*walker.GetFloat("weight"), 0.5f, 1e-4f);
}

// A curve that no parameter follows is read when asked, from the same playheads and blend: it
// reads what the parameter-driven copy of it reads, through a blend and after it.
TEST_F(MachineTest, CurveWithoutItsParameterReadsTheSameThroughABlend) {
  std::string unfollowed = kController;
  const std::string weight = R"("name": "weight", "type": "float")";
  unfollowed.replace(unfollowed.find(weight), weight.size(), R"("name": "unused", "type": "float")");
  Status added = library.AddController(unfollowed, "unfollowed.json", "unfollowed");
  ASSERT_TRUE(added) << added.Error();
  AnimationMachine plain{library.FindController("unfollowed")};
  ASSERT_FALSE(plain.GetFloat("weight").has_value());
  for (AnimationMachine* m : {&machine, &plain}) m->SetBool("go", true);
  for (int i = 0; i < 12; ++i) {  // the blend into Walk starts after 0.5 s and lasts 0.2 s
    machine.Update(0.07f, frame);
    plain.Update(0.07f, frame);
    EXPECT_FLOAT_EQ(*plain.CurveValue(NameId::Of("weight")), *machine.GetFloat("weight")) << i;
  }
  EXPECT_EQ(plain.CurrentStateName(), "Walk");
}

TEST_F(MachineTest, SpeedScalesPlaybackAndBadTimeStepsAdvanceNothing) {
  machine.SetSpeed(0.5f);
  machine.Update(0.4f, frame);
  EXPECT_NEAR(machine.NormalizedTime(), 0.2f, 1e-5f);
  for (float bad : {-1.0f, NAN, INFINITY}) machine.Update(bad, frame);
  EXPECT_NEAR(machine.NormalizedTime(), 0.2f, 1e-5f);
  machine.SetSpeed(-3);
  EXPECT_EQ(machine.Speed(), 0);
}

}  // namespace
