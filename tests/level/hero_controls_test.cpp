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

TEST_F(GameplayScene, EscapePausesAndResumesAndMTurnsTheHeroIntoTheMonsterAndBack) {
  Load(1);
  Frames(3);
  SimulatedInput::Tap(KeyCode::Escape);
  Frames(2);
  EXPECT_TRUE(Shown("Panels/PauseScreen"));
  EXPECT_LT(Time::TimeScale(), 0.01f);
  SimulatedInput::Tap(KeyCode::Escape);
  Frames(2);
  EXPECT_FALSE(Shown("Panels/PauseScreen"));
  EXPECT_EQ(Time::TimeScale(), 1.0f);

  // The monster button waits for the objective to be typed; then M is the same as pressing it.
  RunFor(8);
  SimulatedInput::Tap(KeyCode::M);
  Frames(2);
  EXPECT_TRUE(Shown("Monster"));
  EXPECT_FALSE(Shown("Hero0"));
  SimulatedInput::Tap(KeyCode::M);  // one press, one switch: back to the hero, not round again
  Frames(2);
  EXPECT_FALSE(Shown("Monster"));
  EXPECT_TRUE(Shown("Hero0"));
}
