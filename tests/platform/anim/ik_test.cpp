#include "platform/anim/ik.h"

#include <gtest/gtest.h>

#include "tests/platform/anim/anim_fixture.h"

namespace {

class IkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library.LoadFolder(kAnimationContent));
    pose = library.FindRig("humanoid")->restPose;
  }
  Vec3 ModelPosition(HumanBone bone) const {
    ModelPose model;
    ComputeModelPose(pose, model);
    return model[bone].position;
  }
  AnimationLibrary library;
  Pose pose;  // rest pose: arms and legs hang straight down
};

struct ReachCase {
  const char* name;
  IkLimb limb;
  HumanBone end;
  Vec3 target;  // model space, within reach of the limb's root
};

class IkReach : public IkTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(IkReach, GoalPullsTheLimbEndOntoTheTarget) {
  const ReachCase& c = GetParam();
  IkGoals goals;
  goals[c.limb].position = c.target;
  goals[c.limb].positionWeight = 1;
  Vec3 rootBefore = ModelPosition(ChainOf(c.limb).upper);
  ApplyIk(goals, pose);
  EXPECT_LT(Distance(ModelPosition(c.end), c.target), 1e-3f);
  EXPECT_LT(Distance(ModelPosition(ChainOf(c.limb).upper), rootBefore), 1e-5f);  // root stays
}

INSTANTIATE_TEST_SUITE_P(
    Limbs, IkReach,
    ::testing::Values(
        // From a straight arm (no bend plane yet) to a point in front of the chest.
        ReachCase{"RightHandForward", IkLimb::RightHand, HumanBone::RightHand, {0.2f, 1.3f, 0.35f}},
        ReachCase{"LeftHandUpAndOut", IkLimb::LeftHand, HumanBone::LeftHand, {-0.5f, 1.7f, 0.1f}},
        // A foot lifted onto a step: the knee must bend.
        ReachCase{"LeftFootOnAStep", IkLimb::LeftFoot, HumanBone::LeftFoot, {-0.1f, 0.3f, 0.25f}},
        ReachCase{"RightFootBehind", IkLimb::RightFoot, HumanBone::RightFoot, {0.15f, 0.2f, -0.3f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IkTest, LiftedFootBendsTheKneeForwardAndArmsBendBack) {
  IkGoals goals;
  goals[IkLimb::LeftFoot] = {{-0.1f, 0.3f, 0.0f}, {}, 1, 0};
  goals[IkLimb::RightHand] = {{0.22f, 1.2f, 0.0f}, {}, 1, 0};
  ApplyIk(goals, pose);
  EXPECT_GT(ModelPosition(HumanBone::LeftLowerLeg).z, 0.1f);
  EXPECT_LT(ModelPosition(HumanBone::RightLowerArm).z, -0.1f);
}

TEST_F(IkTest, OutOfReachStretchesTowardTheTargetAndWeightsBlend) {
  Vec3 shoulder = ModelPosition(HumanBone::RightUpperArm);
  Vec3 far = shoulder + Vec3{0, 0, 5};
  IkGoals goals;
  goals[IkLimb::RightHand] = {far, {}, 1, 0};
  ApplyIk(goals, pose);
  Vec3 hand = ModelPosition(HumanBone::RightHand);
  EXPECT_NEAR(Distance(hand, shoulder), 0.54f, 1e-3f);  // the arm's full length
  EXPECT_GT(Dot((hand - shoulder).Normalized(), Vec3::Forward()), 0.999f);

  // Half the weight: the hand goes half-way from its pose to the goal.
  Pose rest = library.FindRig("humanoid")->restPose;
  pose = rest;
  Vec3 start = ModelPosition(HumanBone::RightHand);
  Vec3 target = shoulder + Vec3{0, -0.2f, 0.3f};
  goals[IkLimb::RightHand] = {target, {}, 0.5f, 0};
  ApplyIk(goals, pose);
  EXPECT_LT(Distance(ModelPosition(HumanBone::RightHand), Lerp(start, target, 0.5f)), 1e-3f);
  // Weight 0 leaves the pose exactly as animated.
  pose = rest;
  goals[IkLimb::RightHand].positionWeight = 0;
  ApplyIk(goals, pose);
  for (int i = 0; i < kBoneCount; ++i) EXPECT_EQ(pose.bones[i].rotation, rest.bones[i].rotation);
}

TEST_F(IkTest, RotationGoalTurnsTheHandAndLookAtTurnsTheHead) {
  IkGoals goals;
  Quat palmDown = Quat::FromEulerDegrees({90, 30, 0});
  goals[IkLimb::LeftHand] = {{}, palmDown, 0, 1};
  Vec3 head = ModelPosition(HumanBone::Head);
  goals.lookAtPosition = head + Vec3{1, 0, 1};  // 45 degrees to the right
  goals.lookAtWeight = 1;
  ApplyIk(goals, pose);
  ModelPose model;
  ComputeModelPose(pose, model);
  EXPECT_LT(AngleDegrees(model[HumanBone::LeftHand].rotation, palmDown), 0.1f);
  Vec3 facing = model[HumanBone::Head].rotation * Vec3::Forward();
  EXPECT_NEAR(facing.x, std::sin(45 * kDegToRad), 1e-3f);
  EXPECT_NEAR(facing.z, std::cos(45 * kDegToRad), 1e-3f);
  // Straight behind is beyond the head's reach: it turns only so far.
  pose = library.FindRig("humanoid")->restPose;
  goals.lookAtPosition = head + Vec3{0.01f, 0, -1};
  ApplyIk(goals, pose);
  ComputeModelPose(pose, model);
  EXPECT_NEAR(AngleDegrees(model[HumanBone::Head].rotation, Quat::Identity()), kLookAtMaxDegrees, 0.5f);
}

}  // namespace
