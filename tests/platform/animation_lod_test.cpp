// Characters far from the camera posed at a reduced rate: the state machine, events and root motion
// still run every frame, the pose comes on the character's turns and at once when the camera comes
// near; "Always" characters are posed every frame; the kept pose and parameter places stay right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_machine.h"
#include "platform/animation.h"
#include "tests/platform/anim_rig_scene.h"
#include "tests/support/runtime_fixture.h"

namespace {

class LodProbe : public Behaviour {
 public:
  int shots = 0;
  void EnemyShooting(float) { ++shots; }
  static void Describe(ClassInfo<LodProbe>& c) {
    c.Inherit<Behaviour>().Op("EnemyShooting", &LodProbe::EnemyShooting);
  }
};
REGISTER_CLASS(LodProbe);

// A character at `position` whose hips carry a cube renderer, posed at a reduced rate past
// `lodDistance`.
Json Fighter(const std::string& name, const std::string& controller, Vec3 position, const char* culling,
             float lodDistance, bool rootMotion = false) {
  Json o = anim_test::SeenCharacter(name, controller, position, culling, rootMotion, "LodProbe");
  o["components"][0]["lodDistance"] = lodDistance;
  return o;
}

class AnimationLodTest : public RuntimeTest {
 protected:
  void Load(std::vector<Json> objects) {
    objects.push_back(anim_test::CameraAtOrigin());
    LoadScene(Json{{"objects", objects}}.dump());
  }
  // Frames out of `count` in which each named character was posed.
  std::vector<int> PosedFrames(const std::vector<std::string>& names, int count) {
    std::vector<int> posed(names.size(), 0);
    for (int f = 0; f < count; ++f) {
      Frames(1);
      for (size_t i = 0; i < names.size(); ++i) posed[i] += !Get<Animation>(names[i])->PoseSkipped();
    }
    return posed;
  }
  // Bone by bone, to within rounding: a pose one frame old is off by far more.
  static void ExpectSamePose(GameObject& a, GameObject& b) {
    Animation* x = a.GetComponent<Animation>();
    Animation* y = b.GetComponent<Animation>();
    for (int i = 0; i < kBoneCount; ++i) {
      auto bone = static_cast<HumanBone>(i);
      Quat p = x->BoneTransform(bone)->LocalRotation(), q = y->BoneTransform(bone)->LocalRotation();
      float apart =
          std::max({std::fabs(p.x - q.x), std::fabs(p.y - q.y), std::fabs(p.z - q.z), std::fabs(p.w - q.w)});
      EXPECT_LT(apart, 2e-5f) << BoneName(bone);
      EXPECT_LT(Distance(x->BoneTransform(bone)->LocalPosition(), y->BoneTransform(bone)->LocalPosition()),
                1e-5f)
          << BoneName(bone);
    }
  }
};

// Within the distance every frame, up to twice it every 2nd, beyond that every 4th; "Always" every
// frame however far.
TEST_F(AnimationLodTest, PoseRateFollowsTheDistanceFromTheCamera) {
  Load({Fighter("Near", "enemy", {0, 0, 8}, "WhenUnseen", 10),
        Fighter("Middle", "enemy", {0, 0, 15}, "WhenUnseen", 10),
        Fighter("Far", "enemy", {0, 0, 30}, "WhenUnseen", 10),
        Fighter("Always", "enemy", {3, 0, 30}, "Always", 10),
        Fighter("NoLod", "enemy", {-3, 0, 30}, "WhenUnseen", 0)});
  EXPECT_EQ(PosedFrames({"Near", "Middle", "Far", "Always", "NoLod"}, 40),
            (std::vector<int>{40, 20, 10, 40, 40}));
}

// Far away, a fighter fires the same shots and walks the same root motion as an "Always" twin; when
// the camera comes near it is posed on that very frame, in the twin's pose.
TEST_F(AnimationLodTest, FarCharacterKeepsEventsAndRootMotionAndIsPosedWhenNear) {
  Load({Fighter("Far", "enemy", {0, 0, 40}, "WhenUnseen", 5),
        Fighter("Twin", "enemy", {3, 0, 40}, "Always", 0),
        Fighter("Walker", "character", {0, 0, 50}, "WhenUnseen", 5, true),
        Fighter("WalkerTwin", "character", {3, 0, 50}, "Always", 0, true)});
  for (const char* name : {"Far", "Twin"}) {
    Get<Animation>(name)->SetBool("attack", true);
    Get<Animation>(name)->SetBool("shoot", true);
  }
  for (const char* name : {"Walker", "WalkerTwin"}) {
    Get<Animation>(name)->SetBool("IsMove", true);
    Get<Animation>(name)->SetFloat("Vertical", 1.522809f);
  }
  RunFor(3);
  EXPECT_GE(Get<LodProbe>("Twin")->shots, 2);
  EXPECT_EQ(Get<LodProbe>("Far")->shots, Get<LodProbe>("Twin")->shots);
  Vec3 walked = Find("Walker")->GetTransform().Position() - Vec3{0, 0, 50};
  EXPECT_GT(walked.Length(), 3);
  EXPECT_LT(Distance(walked, Find("WalkerTwin")->GetTransform().Position() - Vec3{3, 0, 50}), 1e-4f);

  // Find a frame on which the far one skipped its pose, then bring the camera near before the next.
  for (int i = 0; i < 4 && !Get<Animation>("Far")->PoseSkipped(); ++i) Frames(1);
  ASSERT_TRUE(Get<Animation>("Far")->PoseSkipped());
  Find("Camera")->GetTransform().SetPosition({1.5f, 1, 37});
  Frames(1);
  EXPECT_FALSE(Get<Animation>("Far")->PoseSkipped());
  ExpectSamePose(*Find("Far"), *Find("Twin"));
}

// The pose last written is kept to spare the nodes: a node moved while the component was off is
// put back when it is on again, and a bone's reader asking on a skipped frame gets the clip's pose.
TEST_F(AnimationLodTest, KeptPoseIsWrittenAgainAfterTheComponentWasOff) {
  Load({Fighter("Far", "enemy", {0, 0, 40}, "WhenUnseen", 5),
        Fighter("Twin", "enemy", {3, 0, 40}, "Always", 0)});
  Frames(5);
  Animation* far = Get<Animation>("Far");
  Transform* arm = far->BoneTransform(HumanBone::LeftUpperArm);  // held still by the idle clip
  Quat held = Get<Animation>("Twin")->BoneTransform(HumanBone::LeftUpperArm)->LocalRotation();
  far->SetEnabled(false);
  arm->SetLocalRotation(Quat::AngleAxis(60, Vec3::Right()));
  far->SetEnabled(true);
  Frames(4);  // at least one of its turns
  EXPECT_LT(AngleDegrees(arm->LocalRotation(), held), 0.01f);

  for (int i = 0; i < 4 && !far->PoseSkipped(); ++i) Frames(1);
  ASSERT_TRUE(far->PoseSkipped());
  far->PoseNow();
  EXPECT_EQ(far->NormalizedTime(), Get<Animation>("Twin")->NormalizedTime());
  ExpectSamePose(*Find("Far"), *Find("Twin"));
}

// A kept parameter finds its place again when the controller changes: "move" is the third bool of
// the enemy's controller and the first of the guard's.
TEST_F(AnimationLodTest, KeptParameterFollowsAControllerChange) {
  Load({Fighter("Someone", "enemy", {0, 0, 5}, "Always", 0)});
  Animation* animation = Get<Animation>("Someone");
  AnimatorParameter move("move");
  animation->SetBool(move, true);
  EXPECT_TRUE(animation->GetBool("move"));
  EXPECT_FALSE(animation->GetBool("run"));

  animation->controller.name = "guard";
  animation->SetBool(move, true);
  EXPECT_TRUE(animation->GetBool("move"));
  EXPECT_FALSE(animation->GetBool("isGettingHit"));
  animation->SetBool(move, false);
  EXPECT_FALSE(animation->GetBool("move"));
}

}  // namespace
