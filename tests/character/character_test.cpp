// The framework character under the user's commands: the heading follows the camera, the body
// turns toward it and walks by the clip's root motion, and the model stays on the body.
#include "character/character.h"

#include <gtest/gtest.h>

#include "character/animator_movement.h"
#include "character/camera_controller.h"
#include "character/input_manager.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "tests/character/character_rig.h"
#include "tests/support/runtime_fixture.h"

namespace {

class FrameworkCharacter : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LoadScene(CharacterRigScene());
    Frames(5);
  }
  Character& Hero() { return *Get<Character>("Rig/Body"); }
  Transform& Body() { return Find("Rig/Body")->GetTransform(); }
};

TEST_F(FrameworkCharacter, WalksWhereTheCameraLooks) {
  // The camera turned a quarter to the right: the heading is +x, straight across the body's +z.
  Get<CameraController>("View")->angleH = 90;
  SimulatedInput::KeyDown(KeyCode::W);
  Frames(2);  // the camera turns after the frame's updates, the heading follows the next frame
  EXPECT_FLOAT_EQ(Hero().vertical, kWalkSpeed);
  // Facing across the heading, the first turns use the time constant (0 + 1.5) / 2.5.
  EXPECT_NEAR(Get<AnimatorMovement>("Rig/Model")->rotateSmoothness, 0.6f, 0.05f);

  RunFor(3);
  EXPECT_GT(Dot(Body().Forward(), Vec3::Right()), 0.99f);
  EXPECT_NEAR(Get<AnimatorMovement>("Rig/Model")->rotateSmoothness, 1, 0.01f);
  // About walking speed along +x by the clip's root motion; the model on the body.
  EXPECT_GT(Body().Position().x, 2.5f);
  Transform& model = Find("Rig/Model")->GetTransform();
  EXPECT_NEAR(Distance(model.Position(), Body().Position()), 0, 1e-3f);
  EXPECT_EQ(Hero().animator->CurrentStateName(), "Walk");

  SimulatedInput::KeyUp(KeyCode::W);
  const float stoppedAt = Body().Position().x;
  RunFor(1);
  EXPECT_NEAR(Body().Position().x, stoppedAt, 0.5f);
  EXPECT_EQ(Hero().animator->CurrentStateName(), "Idle");
}

TEST_F(FrameworkCharacter, SwitchingControlOffClearsTheCommandsAndFreezesTheCamera) {
  auto& input = *Get<InputManager>("Rig/Body");
  input.vertical = kRunSpeed;
  input.isMove = input.isAim = input.isShootHold = true;
  Hero().SwitchControl(false);
  EXPECT_FALSE(input.isCharacterControllable);
  EXPECT_FALSE(Get<CameraController>("View")->isControllable);
  EXPECT_EQ(input.vertical, 0);
  EXPECT_FALSE(input.isMove || input.isAim || input.isShootHold);
}

}  // namespace

// Reads where the feet are sent in the IK pass, after the character's IK has set its goals.
class FootProbe : public Behaviour {
 public:
  Vec3 left, right;
  void OnIkPass(int /*layer*/) override {
    auto* model = GetGameObject().GetComponent<Animation>();
    left = model->IkPosition(IkLimb::LeftFoot);
    right = model->IkPosition(IkLimb::RightFoot);
  }
  static void Describe(ClassInfo<FootProbe>& c) { c.Inherit<Behaviour>(); }
};
REGISTER_CLASS(FootProbe);

TEST_F(FrameworkCharacter, StandingFeetFindTheGroundUnderEach) {
  // A 0.3 m step under the left side only, which the body itself passes through.
  Physics::IgnoreLayerCollision(1, 8);
  GameObject* step = Rt().CreateObject("Step");
  step->SetLayer(1);
  step->GetTransform().SetPosition({-0.55f, 0.15f, 0});
  step->AddComponent<BoxCollider>()->size = {1, 0.3f, 1};
  Hero().footPlacementLayer = 1 | 2;
  auto* probe = Find("Rig/Model")->AddComponent<FootProbe>();
  Frames(10);
  EXPECT_NEAR(probe->left.y, 0.3f, 0.01f);
  EXPECT_NEAR(probe->right.y, 0.0f, 0.01f);

  // The ground a foot may stand on is what the foot layers say: off them, the step is not seen.
  Hero().footPlacementLayer = 1;
  Frames(2);
  EXPECT_NEAR(probe->left.y, 0.0f, 0.01f);
}
