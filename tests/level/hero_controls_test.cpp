// The hero in the real gameplay scene: keys walk it along the camera's facing.
#include "platform/input.h"
#include "tests/level/gameplay_fixture.h"

TEST_F(GameplayScene, HoldingWForTwoSecondsWalksFourMetresAlongTheCamerasFacing) {
  Load(1);
  Frames(3);
  Transform& hero = Find("Hero0")->GetTransform();
  Vec3 facing = Find("PlayerCamera")->GetTransform().Forward();
  facing = Vec3{facing.x, 0, facing.z}.Normalized();
  Vec3 start = hero.Position();
  SimulatedInput::KeyDown(KeyCode::W);
  RunFor(2.0);
  SimulatedInput::KeyUp(KeyCode::W);
  Frames(1);
  Vec3 moved = hero.Position() - start;
  EXPECT_GE(Dot(moved, facing), 4.0f);
  EXPECT_LT(std::fabs(Dot(moved, Cross(Vec3::Up(), facing))), 0.2f);  // straight, not drifting
}
