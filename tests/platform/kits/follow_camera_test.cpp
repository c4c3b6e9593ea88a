// The follow camera: behind the hero, pulled in by walls, eased back out, never inside geometry.
#include "platform/kits/follow_camera.h"

#include <string>

#include "platform/input.h"
#include "platform/input_system.h"
#include "platform/kits/world_probe.h"
#include "platform/physics.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A building whose wall faces the hero's back: x -4..4, y 0..10, z -3.5..-2.5 minus the hero's z.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [80, 1, 80], "center": [0, -0.5, 0]}]},
  {"name": "Building", "position": [0, 5, -3], "components": [{"type": "BoxCollider", "size": [8, 10, 1]}]},
  {"name": "Input", "components": [{"type": "PlayerControls"}]},
  {"name": "Hero", "tag": "Player", "components": [
    {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]},
  {"name": "Camera", "components": [{"type": "Camera"},
    {"type": "FollowCamera", "target": "Hero", "controls": "Input:PlayerControls", "distance": 5, "pitch": 15,
     "radius": 0.3}]}]})";

bool InsideBuilding(Vec3 p, float margin) {
  return p.x > -4 - margin && p.x < 4 + margin && p.y < 10 + margin && p.z > -3.5f - margin &&
         p.z < -2.5f + margin;
}
}  // namespace

class FollowCameraTest : public RuntimeTest {};

TEST_F(FollowCameraTest, StaysOutOfTheBuildingWhereverTheHeroStandsBesideIt) {
  LoadScene(kScene);
  Frames(2);
  // Hero positions from well clear of the wall to its back against it, and along its corner.
  const Vec3 spots[] = {{0, 0, 6},        {0, 0, 2},        {0, 0, -1.6f},
                        {3.9f, 0, -1.7f}, {4.3f, 0, -1.0f}, {-4.5f, 0, 0}};
  for (Vec3 spot : spots) {
    SCOPED_TRACE(spot.x);
    SCOPED_TRACE(spot.z);
    Find("Hero")->GetTransform().SetPosition(spot);
    for (float yaw : {0.0f, 20.0f, -35.0f, 60.0f}) {
      Get<FollowCamera>("Camera")->SetYaw(yaw);
      Frames(3);
      Vec3 at = Find("Camera")->GetTransform().Position();
      EXPECT_FALSE(InsideBuilding(at, 0.25f))
          << "yaw " << yaw << " camera at " << at.x << " " << at.y << " " << at.z;
    }
  }
}

TEST_F(FollowCameraTest, PullsInAtOnceBehindAWallAndEasesBackOut) {
  LoadScene(kScene);
  Find("Hero")->GetTransform().SetPosition({0, 0, 10});
  Frames(3);
  auto* camera = Get<FollowCamera>("Camera");
  EXPECT_NEAR(camera->CurrentDistance(), 5, 0.01f);  // nothing in the way

  Find("Hero")->GetTransform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_LT(camera->CurrentDistance(), 2.6f);  // in at once: the wall is 2.5 m behind

  Find("Hero")->GetTransform().SetPosition({0, 0, 10});
  Frames(2);
  float easing = camera->CurrentDistance();
  EXPECT_LT(easing, 4.0f);  // still on its way out
  Frames(90);
  EXPECT_NEAR(camera->CurrentDistance(), 5, 0.01f);
}

// A camera at rest behind a standing hero is not placed again each frame, yet it still answers
// everything that can move it: the building slid in behind it, the hero stepping aside, a turn.
TEST_F(FollowCameraTest, AtRestItStandsAndStillAnswersEveryChange) {
  LoadScene(kScene);
  Find("Hero")->GetTransform().SetPosition({0, 0, 10});
  Frames(60);
  auto* camera = Get<FollowCamera>("Camera");
  Transform& view = Find("Camera")->GetTransform();
  ASSERT_NEAR(camera->CurrentDistance(), 5, 0.01f);
  uint64_t placed = view.Version();
  Frames(10);
  EXPECT_EQ(view.Version(), placed) << "nothing moved: the camera was left where it stood";
  // A trigger volume pulsing behind it (a mission marker) is nothing its probes meet.
  GameObject* marker = Rt().CreateObject("Marker");
  marker->GetTransform().SetPosition({0, 1, 7});
  marker->AddComponent<BoxCollider>()->isTrigger = true;
  for (int i = 0; i < 10; ++i) {
    marker->GetTransform().SetLocalScale(Vec3::One() * (1 + 0.1f * float(i)));
    Frames(1);
  }
  EXPECT_EQ(view.Version(), placed) << "a trigger is not scenery";

  Find("Building")->GetTransform().SetPosition({0, 5, 7});  // now 2.5 m behind the hero
  Frames(3);
  EXPECT_LT(camera->CurrentDistance(), 2.6f);

  Find("Building")->GetTransform().SetPosition({0, 5, -3});
  Frames(90);
  EXPECT_NEAR(camera->CurrentDistance(), 5, 0.01f);
  Vec3 before = view.Position();
  Find("Hero")->GetTransform().SetPosition({2, 0, 10});
  Frames(1);
  EXPECT_NEAR(view.Position().x - before.x, 2, 0.01f);
  camera->SetYaw(90);
  Frames(1);
  EXPECT_NEAR(view.Position().x, 2 - 5 * std::cos(15 * kDegToRad), 0.05f)
      << "behind the hero, looking along +x";
}

TEST_F(FollowCameraTest, AFighterOrACarBehindTheHeroDoesNotPullItIn) {
  // A fighter's body and a car's box, each 2 m behind the hero, right in the camera's line; shown
  // one at a time.
  std::string scene = kScene;
  scene.insert(scene.rfind("]}"), R"(,
    {"name": "Fighter", "active": false, "position": [0, 0, 8], "components": [
      {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]},
    {"name": "Car", "active": false, "position": [0, 1, 8], "components": [
      {"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "Rigidbody", "mass": 1200, "useGravity": false}]})");
  LoadScene(scene);
  Find("Hero")->GetTransform().SetPosition({0, 0, 10});
  Frames(3);
  auto* camera = Get<FollowCamera>("Camera");
  for (const char* mover : {"Fighter", "Car"}) {
    SCOPED_TRACE(mover);
    Find(mover)->SetActive(true);
    Frames(2);
    EXPECT_NEAR(camera->CurrentDistance(), 5, 0.01f);
    Find(mover)->SetActive(false);
  }
}

// Over the shoulder the way back from the pivot can pass beside a lamp post that still stands
// between the camera and the hero: the camera comes in front of it, so the hero stays in sight.
TEST_F(FollowCameraTest, PullsInFrontOfAPostThatHidesTheHero) {
  std::string scene = kScene;
  scene.replace(scene.find(R"("radius": 0.3)"), 13, R"("radius": 0.3, "shoulderOffset": 0.6)");
  scene.insert(scene.rfind("]}"), R"(,
    {"name": "Post", "active": false, "position": [0.05, 2.8, 9], "components": [
      {"type": "BoxCollider", "size": [0.3, 5.6, 0.3]}]})");
  LoadScene(scene);
  Find("Hero")->GetTransform().SetPosition({0, 0, 10});
  Frames(3);
  auto* camera = Get<FollowCamera>("Camera");
  EXPECT_NEAR(camera->CurrentDistance(), 5, 0.01f);
  Find("Post")->SetActive(true);
  Frames(2);
  Vec3 at = Find("Camera")->GetTransform().Position();
  for (float height : {0.9f, 1.5f}) {
    Vec3 body{0, height, 10};
    RaycastHit hit;
    EXPECT_FALSE(WorldProbe::Raycast(body, (at - body).Normalized(), (at - body).Length(), Find("Hero"), hit))
        << "the post hides the hero at " << height << " m";
  }
  EXPECT_GT(camera->CurrentDistance(), 0.3f) << "in front of the post, not inside the hero";
}

TEST_F(FollowCameraTest, TheLookInputTurnsItAroundTheHero) {
  LoadScene(kScene);
  Find("Hero")->GetTransform().SetPosition({0, 0, 10});
  Frames(2);
  SimulatedInput::MouseMove({900, 300});
  Frames(1);
  SimulatedInput::MouseButton(1, true);
  Frames(1);
  SimulatedInput::MouseMove({1350, 300});  // 450 px at 0.2 degrees per pixel: a quarter turn
  Frames(1);
  SimulatedInput::MouseButton(1, false);
  Frames(1);
  Vec3 offset = Find("Camera")->GetTransform().Position() - Vec3{0, 0, 10};
  EXPECT_NEAR(Get<FollowCamera>("Camera")->Yaw(), 90, 1);
  EXPECT_LT(offset.x, -4.0f);  // behind a hero facing +x

  // The right stick, as the gamepad backend reports it, held for half a second.
  auto stick = [&](float value) {
    InputSystem::Event e;
    e.kind = InputSystem::Event::Kind::Axis;
    e.axis = "LookHorizontal";
    e.value = value;
    Rt().GetSystem<InputSystem>()->Queue(e);
  };
  stick(1);
  RunFor(0.5);
  stick(0);
  Frames(1);
  EXPECT_NEAR(Get<FollowCamera>("Camera")->Yaw(), 90 + 75, 3);
}
