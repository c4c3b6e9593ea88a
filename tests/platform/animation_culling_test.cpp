#include "platform/animation_culling.h"

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/rendering.h"
#include "tests/platform/anim_rig_scene.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Counts the enemy controller's shots, and turns the camera during AfterUpdate when asked (as a
// follow camera does, after the animation phase).
class CullProbe : public Behaviour {
 public:
  int shots = 0;
  Ref<Transform> turnCamera;
  Vec3 lookAt;

  void EnemyShooting(float) { ++shots; }
  void AfterUpdate() override {
    if (!turnCamera) return;
    turnCamera->LookAt(lookAt);
    turnCamera = {};
  }
  static void Describe(ClassInfo<CullProbe>& c) {
    c.Inherit<Behaviour>().Op("EnemyShooting", &CullProbe::EnemyShooting);
  }
};
REGISTER_CLASS(CullProbe);

// A character at `position` whose hips carry a cube renderer, culled or always animated.
Json Fighter(const std::string& name, const std::string& controller, Vec3 position, AnimationCulling culling,
             bool rootMotion = false) {
  return anim_test::SeenCharacter(name, controller, position,
                                  culling == AnimationCulling::Always ? "Always" : "WhenUnseen", rootMotion,
                                  "CullProbe");
}

class AnimationCullingTest : public RuntimeTest {
 protected:
  void Load(std::vector<Json> objects) {
    objects.push_back(anim_test::CameraAtOrigin());
    LoadScene(Json{{"objects", objects}}.dump());
  }
  Quat Arm(const std::string& character) {
    return Find(character + "/Hips/Spine/RightUpperArm")->GetTransform().LocalRotation();
  }
  static void ExpectSamePose(GameObject& a, GameObject& b) {
    Animation* x = a.GetComponent<Animation>();
    Animation* y = b.GetComponent<Animation>();
    for (int i = 0; i < kBoneCount; ++i) {
      auto bone = static_cast<HumanBone>(i);
      EXPECT_LT(
          AngleDegrees(x->BoneTransform(bone)->LocalRotation(), y->BoneTransform(bone)->LocalRotation()),
          0.01f)
          << BoneName(bone);
      EXPECT_LT(Distance(x->BoneTransform(bone)->LocalPosition(), y->BoneTransform(bone)->LocalPosition()),
                1e-5f)
          << BoneName(bone);
    }
  }
};

// Behind the camera, a culled fighter fires the same events and walks the same root motion as an
// always-animated twin; only its bones stay as they were.
TEST_F(AnimationCullingTest, UnseenCharacterKeepsEventsAndRootMotionButSkipsThePose) {
  Load({Fighter("Culled", "enemy", {0, 0, -20}, AnimationCulling::WhenUnseen),
        Fighter("Always", "enemy", {3, 0, -20}, AnimationCulling::Always),
        Fighter("Walker", "character", {0, 0, -30}, AnimationCulling::WhenUnseen, true),
        Fighter("WalkerTwin", "character", {3, 0, -30}, AnimationCulling::Always, true)});
  for (const char* name : {"Culled", "Always"}) {
    Get<Animation>(name)->SetBool("attack", true);
    Get<Animation>(name)->SetBool("shoot", true);
  }
  for (const char* name : {"Walker", "WalkerTwin"}) {
    Get<Animation>(name)->SetBool("IsMove", true);
    Get<Animation>(name)->SetFloat("Vertical", 1.522809f);
  }
  Quat restArm = Arm("Culled");
  RunFor(3);
  EXPECT_GE(Get<CullProbe>("Always")->shots, 2);
  EXPECT_EQ(Get<CullProbe>("Culled")->shots, Get<CullProbe>("Always")->shots);
  EXPECT_EQ(Get<Animation>("Culled")->CurrentStateName(), Get<Animation>("Always")->CurrentStateName());
  Vec3 walked = Find("Walker")->GetTransform().Position() - Vec3{0, 0, -30};
  EXPECT_GT(walked.Length(), 3);
  EXPECT_LT(Distance(walked, Find("WalkerTwin")->GetTransform().Position() - Vec3{3, 0, -30}), 1e-4f);

  EXPECT_TRUE(Get<Animation>("Culled")->PoseSkipped());
  EXPECT_EQ(Arm("Culled"), restArm);
  EXPECT_FALSE(Get<Animation>("Always")->PoseSkipped());
  EXPECT_GT(AngleDegrees(Arm("Always"), restArm), 5);
}

// Coming into view, on that very frame, the pose is the one the clips have reached: whether the
// camera turned before the animation phase or after it, or a reader asked for it.
TEST_F(AnimationCullingTest, ComesIntoViewPosedOnItsFirstVisibleFrame) {
  Load({Fighter("Culled", "hero", {0, 0, -10}, AnimationCulling::WhenUnseen),
        Fighter("Twin", "hero", {3, 0, -10}, AnimationCulling::Always),
        Fighter("Late", "hero", {-10, 0, 0}, AnimationCulling::WhenUnseen),
        Fighter("Read", "hero", {10, 0, 0}, AnimationCulling::WhenUnseen)});
  for (const char* name : {"Culled", "Twin", "Late", "Read"}) Get<Animation>(name)->SetTrigger("punchR");
  Frames(15);
  Transform& camera = Find("Camera")->GetTransform();
  ASSERT_TRUE(Get<Animation>("Culled")->PoseSkipped());
  ASSERT_EQ(Get<Animation>("Culled")->CurrentStateName(), "PunchR");

  camera.LookAt({0, 0, -10});  // before the frame: seen in the animation phase
  Frames(1);
  EXPECT_FALSE(Get<Animation>("Culled")->PoseSkipped());
  ExpectSamePose(*Find("Culled"), *Find("Twin"));

  // Turned in AfterUpdate: posed again before the frame is drawn.
  Get<CullProbe>("Twin")->turnCamera = &camera;
  Get<CullProbe>("Twin")->lookAt = {-10, 0, 0};
  Frames(1);
  EXPECT_FALSE(Get<Animation>("Late")->PoseSkipped());
  ExpectSamePose(*Find("Late"), *Find("Twin"));

  // Still unseen, but a gameplay reader wants the bones.
  ASSERT_TRUE(Get<Animation>("Read")->PoseSkipped());
  Get<Animation>("Read")->PoseNow();
  ExpectSamePose(*Find("Read"), *Find("Twin"));
}

// A piece carried by a bone of an unseen character asks for the pose, so it goes where the clip
// puts the bone rather than where the last seen frame left it.
TEST_F(AnimationCullingTest, BoneFollowerGetsThePoseOfAnUnseenCharacter) {
  auto withGlove = [](Json character) {
    std::string hand =
        character["name"].get<std::string>() + "/Hips/Spine/RightUpperArm/RightLowerArm/RightHand";
    character["children"].push_back(
        {{"name", "Glove"}, {"components", {{{"type", "FollowBone"}, {"bone", hand}}}}});
    return character;
  };
  Load({withGlove(Fighter("Culled", "hero", {0, 0, -10}, AnimationCulling::WhenUnseen)),
        withGlove(Fighter("Twin", "hero", {3, 0, -10}, AnimationCulling::Always))});
  for (const char* name : {"Culled", "Twin"}) Get<Animation>(name)->SetTrigger("punchR");
  Frames(15);
  ExpectSamePose(*Find("Culled"), *Find("Twin"));
  Vec3 twinGlove = Find("Twin/Glove")->GetTransform().Position();
  EXPECT_LT(Distance(Find("Culled/Glove")->GetTransform().Position(), twinGlove - Vec3{3, 0, 0}), 1e-3f);
}

// "Always" keeps posing with no camera at all, where a culled one, seen by nobody, does not.
TEST_F(AnimationCullingTest, AlwaysCharacterIsPosedWithNoCameraToSeeIt) {
  LoadScene(Json{{"objects",
                  {Fighter("Always", "hero", {}, AnimationCulling::Always),
                   Fighter("Culled", "hero", {3, 0, 0}, AnimationCulling::WhenUnseen)}}}
                .dump());
  Quat rest = Arm("Always");
  for (const char* name : {"Always", "Culled"}) Get<Animation>(name)->SetTrigger("punchR");
  Frames(15);
  EXPECT_GT(AngleDegrees(Arm("Always"), rest), 30);
  EXPECT_EQ(Arm("Culled"), rest);
}

// The camera's view against spheres about it: in front, behind, past each side, beyond the far
// plane, and one that only reaches in over an edge.
TEST_F(AnimationCullingTest, ViewSeesSpheresThatReachIntoTheFrustum) {
  Load({});
  Camera* camera = Get<Camera>("Camera");
  camera->farClipPlane = 100;
  ViewVolume view = ViewVolume::Of(*camera);
  // Half angles: 30 degrees up and down, about 45.8 to each side at 16:9.
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
  } cases[] = {
      {{0, 0, 10}, 0.5f, true},     {{0, 0, -10}, 0.5f, false},  {{0, 0, -0.1f}, 0.5f, true},
      {{15, 0, 10}, 0.5f, false},   {{-15, 0, 10}, 0.5f, false}, {{0, 8, 10}, 0.5f, false},
      {{0, -8, 10}, 0.5f, false},   {{0, 0, 101}, 0.5f, false},  {{0, 0, 101}, 2, true},
      {{11.5f, 0, 10}, 1.5f, true}, {{0, 6.5f, 10}, 1.5f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(view.Sees(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

}  // namespace
