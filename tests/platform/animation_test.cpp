/*
 * Runs characters described as JSON through the runtime and checks what the Animation component
 * does to them and what it reports. A typical test loads a scene, sets controller parameters,
 * advances time with RunFor or Frames, then compares transforms, probe fields or captured log
 * lines. AnimProbe sits on the same object as the component: the runtime calls its operations and
 * hooks during a frame, and the tests read its public fields afterwards. The probe's switches must
 * therefore be set before the frames they should affect.
 */
#include "platform/animation.h"

#include <gtest/gtest.h>

#include "tests/platform/anim_rig_scene.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Receives the clip events the tests' controllers call, and takes part in root motion and IK
// when asked.
class AnimProbe : public Behaviour {
 public:
  int started = 0;
  int retrieved = 0;
  int shots = 0;
  bool takeRootMotion = false;
  bool reach = false;
  Vec3 reachTarget;
  Vec3 rootMotionTaken;

  void StartInteraction() { ++started; }
  void RetrieveControlToCharacter() { ++retrieved; }
  void EnemyShooting(float) { ++shots; }
  void OnRootMotion() override {
    // Calling DeltaPosition is what claims the movement: with the flag off the hook returns
    // without reading it, and the component still moves the object. The deltas are summed because
    // the hook sees one frame's step at a time.
    if (takeRootMotion) rootMotionTaken += GetComponent<Animation>()->DeltaPosition();
  }
  void OnIkPass(int) override {
    // Returning early is enough to let go of the hand. The weight needs no reset to 0, because a
    // goal not set again in this pass is gone.
    if (!reach) return;
    Animation* a = GetComponent<Animation>();
    a->SetIkPosition(IkLimb::RightHand, reachTarget);
    a->SetIkPositionWeight(IkLimb::RightHand, 1);
  }
  static void Describe(ClassInfo<AnimProbe>& c) {
    // Clip events find these operations by name, so the strings have to match the event names in
    // the clips. An event with no matching operation ends as a warning.
    c.Inherit<Behaviour>()
        .Op("StartInteraction", &AnimProbe::StartInteraction)
        .Op("RetrieveControlToCharacter", &AnimProbe::RetrieveControlToCharacter)
        .Op("EnemyShooting", &AnimProbe::EnemyShooting);
  }
};
REGISTER_CLASS(AnimProbe);

std::string Character(const std::string& name, const std::string& controller, bool rootMotion,
                      Vec3 rotation = {}) {
  return anim_test::Character(name, controller, rootMotion, rotation).dump();
}

class AnimationComponent : public RuntimeTest {
 protected:
  void LoadCharacters(const std::vector<std::string>& objects) {
    std::string list;
    // Only the first object goes in without a leading comma, so two objects A and B give "A,B" and
    // an empty list gives a valid empty array.
    for (const std::string& o : objects) list += (list.empty() ? "" : ",") + o;
    LoadScene(R"({"objects": [)" + list + "]}");
  }
  Vec3 WorldPosition(const std::string& path) { return Find(path)->GetTransform().Position(); }
};

TEST_F(AnimationComponent, ClipEventsCallTheObjectsOperationsOncePerPass) {
  LoadCharacters({Character("Rig", "character", false), Character("Enemy", "enemy", false)});
  auto* rig = Get<Animation>("Rig");
  auto* probe = Get<AnimProbe>("Rig");
  rig->SetTrigger("GetInCar");
  RunFor(3);
  EXPECT_EQ(rig->CurrentStateName(), "Sit");
  // Read once Sit is reached, so an event fired a second time while the clip blended out would
  // show as 2.
  EXPECT_EQ(probe->started, 1);
  rig->SetTrigger("GetOutCar");
  RunFor(2.5);
  EXPECT_EQ(probe->retrieved, 1);
  EXPECT_EQ(rig->CurrentStateName(), "Idle");
  // The clip also calls PlayInteractionAudio, which no behaviour here has: one warning.
  EXPECT_TRUE(Log::CapturedContains("PlayInteractionAudio"));

  // A float argument reaches an operation taking one; one shot per fire loop (1.33 s).
  auto* enemy = Get<Animation>("Enemy");
  enemy->SetBool("attack", true);
  enemy->SetBool("shoot", true);
  RunFor(0.4);
  // The baseline is taken after 0.4 s so that shots fired on the way into the state do not count.
  // The next 2.67 s hold two loops of 1.33 s, hence a difference of 2.
  int before = Get<AnimProbe>("Enemy")->shots;
  RunFor(2.67);
  EXPECT_EQ(Get<AnimProbe>("Enemy")->shots - before, 2);
}

TEST_F(AnimationComponent, RootMotionMovesTheObjectUnlessAHookTakesIt) {
  LoadCharacters({Character("Walker", "character", true, {0, 90, 0}), Character("Taken", "character", true)});
  Get<AnimProbe>("Taken")->takeRootMotion = true;
  for (const char* name : {"Walker", "Taken"}) {
    Get<Animation>(name)->SetBool("IsMove", true);
    Get<Animation>(name)->SetFloat("Vertical", 1.522809f);
  }
  RunFor(0.5);  // into the walk
  ASSERT_EQ(Get<Animation>("Walker")->CurrentStateName(), "Walk");
  // Measured from here so that the slower blend into the walk does not shorten the distance: two
  // seconds at 1.522809 units per second give about 3.05.
  Vec3 start = WorldPosition("Walker");
  RunFor(2);
  Vec3 moved = WorldPosition("Walker") - start;
  EXPECT_NEAR(moved.x, 2 * 1.522809f, 0.05f);  // facing +x after the 90-degree turn
  EXPECT_NEAR(moved.z, 0, 1e-3f);
  EXPECT_EQ(WorldPosition("Taken"), Vec3::Zero());
  // This sum also holds the blend before the walk, so it gets a lower bound, not an exact value.
  // It lies along z because this character is not turned.
  EXPECT_GT(Get<AnimProbe>("Taken")->rootMotionTaken.z, 2.5f);
}

TEST_F(AnimationComponent, PoseReachesTheRigNodesAndStaysWhenTheComponentGoes) {
  LoadCharacters({Character("Hero", "hero", false)});
  auto* anim = Get<Animation>("Hero");
  anim->SetTrigger("punchR");
  // Fifteen frames are a quarter of a second, which leaves the punch under way with the arm
  // raised.
  Frames(15);
  ASSERT_EQ(anim->CurrentStateName(), "PunchR");
  Transform* arm = anim->BoneTransform(HumanBone::RightUpperArm);
  ASSERT_EQ(arm, &Find("Hero/Hips/Spine/RightUpperArm")->GetTransform());
  // Copied by value so that it can be compared after the component is gone. A pose that was reset
  // or kept playing would differ from it.
  Quat raised = arm->LocalRotation();
  EXPECT_GT(AngleDegrees(raised, Quat::Identity()), 30);
  Destroy(anim);
  Frames(30);
  EXPECT_EQ(Get<Animation>("Hero"), nullptr);
  EXPECT_EQ(Find("Hero/Hips/Spine/RightUpperArm")->GetTransform().LocalRotation(), raised);
}

TEST_F(AnimationComponent, IkHookPullsTheHandToItsGoal) {
  LoadCharacters({Character("Rig", "character", false, {0, 45, 0})});
  auto* probe = Get<AnimProbe>("Rig");
  Vec3 shoulder = WorldPosition("Rig/Hips/Spine/RightUpperArm");
  probe->reach = true;
  // The offset is about 0.37 long (the root of 0.04 + 0.01 + 0.09). It has to stay within the
  // arm's length, or the hand could not come within 0.01 of the goal.
  probe->reachTarget = shoulder + Vec3{0.2f, -0.1f, 0.3f};
  Frames(3);
  EXPECT_LT(
      Distance(WorldPosition("Rig/Hips/Spine/RightUpperArm/RightLowerArm/RightHand"), probe->reachTarget),
      0.01f);
  // Goals last one pass: without the hook the hand hangs as animated again.
  probe->reach = false;
  Frames(1);
  EXPECT_GT(
      Distance(WorldPosition("Rig/Hips/Spine/RightUpperArm/RightLowerArm/RightHand"), probe->reachTarget),
      0.1f);
}

// The hooks are gathered once per change of the object's components, not every frame: a probe
// added at run time must start receiving them, and one destroyed must stop.
TEST_F(AnimationComponent, HooksAddedOrRemovedAtRunTimeJoinAndLeaveTheDispatch) {
  Json rig = Json::parse(Character("Rig", "character", true));
  rig["components"].erase(1);  // the Animation alone
  LoadScene(R"({"objects": [)" + rig.dump() + "]}");
  Get<Animation>("Rig")->SetBool("IsMove", true);
  Get<Animation>("Rig")->SetFloat("Vertical", 1.522809f);
  RunFor(0.5);
  Vec3 shoulder = WorldPosition("Rig/Hips/Spine/RightUpperArm");
  auto* probe = Find("Rig")->AddComponent<AnimProbe>();
  probe->reach = probe->takeRootMotion = true;
  probe->reachTarget = shoulder + Vec3{0.2f, -0.1f, 0.3f};
  // The later comparison is exact, so the new hook must take part from the first frame: a single
  // frame of walking would already shift the object by about 0.025.
  Vec3 before = WorldPosition("Rig");
  Frames(3);
  EXPECT_GT(probe->rootMotionTaken.Length(), 0.01f);
  EXPECT_EQ(WorldPosition("Rig"), before);  // the new hook took the root motion
  EXPECT_LT(
      Distance(WorldPosition("Rig/Hips/Spine/RightUpperArm/RightLowerArm/RightHand"), probe->reachTarget),
      0.05f);
  Destroy(probe);
  Frames(3);
  EXPECT_GT(Distance(WorldPosition("Rig"), before), 0.01f);  // applied by the component again
}

TEST_F(AnimationComponent, ConsoleViewShowsStateTimeAndParameters) {
  LoadCharacters({Character("Rig", "character", false)});
  auto* anim = Get<Animation>("Rig");
  Frames(30);  // half a second into the 2-second idle
  NoRefWriteContext ctx;
  // Reads a field through the class description instead of a getter. The lookup result is used
  // unchecked, so the name must be a described field.
  auto field = [&](const char* name) {
    return anim->Info().FindField(name)->write(anim->Info().selfOf(anim), ctx);
  };
  EXPECT_EQ(field("state"), "Idle");
  // Half a second of a 2-second clip is 0.25; the tolerance of 0.01 allows 0.02 s, a little over
  // one frame.
  EXPECT_NEAR(field("normalizedTime").get<float>(), 0.25f, 0.01f);
  EXPECT_EQ(field("parameters")["AimAngle"], 90.0f);
  EXPECT_EQ(field("controller"), "controller:character");
}

TEST_F(AnimationComponent, DampedFloatApproachesItsTargetOverTheDampTime) {
  LoadCharacters({Character("Rig", "character", false)});
  auto* anim = Get<Animation>("Rig");
  // The time step is an argument, so damping advances with each call and no frames need to run.
  // The 60 further calls below add up to one second, ten times the damp time.
  anim->SetFloat("Vertical", 5, 0.1f, 1 / 60.0f);
  float first = anim->GetFloat("Vertical");
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 1);
  for (int i = 0; i < 60; ++i) anim->SetFloat("Vertical", 5, 0.1f, 1 / 60.0f);
  EXPECT_NEAR(anim->GetFloat("Vertical"), 5, 0.01f);
  anim->SetFloat("Vertical", 2, 0, 1 / 60.0f);  // no damping: at once
  EXPECT_EQ(anim->GetFloat("Vertical"), 2);
}

TEST_F(AnimationComponent, BadNamesAndMissingControllersLogOnceAndAnimateNothing) {
  LoadCharacters({Character("Rig", "character", false)});
  auto* anim = Get<Animation>("Rig");
  for (int i = 0; i < 3; ++i) anim->SetBool("notAParameter", true);
  EXPECT_FALSE(anim->GetBool("notAParameter"));
  size_t warnings = 0;
  // Each matching line adds 1, so the three SetBool calls and the GetBool together may leave a
  // single warning.
  for (const LogLine& l : Log::Captured()) warnings += l.text.find("notAParameter") != std::string::npos;
  EXPECT_EQ(warnings, 1u);

  std::string error = LoadScene(R"({"objects": [{"name": "X", "components": [
      {"type": "Animation", "controller": "controller:missing"}]}]})",
                                true);
  EXPECT_NE(error.find("controller:missing"), std::string::npos) << error;
}

}  // namespace
