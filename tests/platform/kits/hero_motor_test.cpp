// The on-foot hero's movement over the character body: walls, steps, jumps and the camera's facing.
#include "platform/kits/hero_motor.h"

#include "platform/input.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A hero on a floor, its controls and a view looking down +z; `extra` adds objects.
std::string HeroScene(const std::string& extra, const std::string& viewRotation = "[0, 0, 0]") {
  return R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [80, 1, 80], "center": [0, -0.5, 0]}]},
    {"name": "Input", "components": [{"type": "PlayerControls"}]},
    {"name": "View", "rotation": )" +
         viewRotation + R"(},
    {"name": "Hero", "components": [
      {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0], "stepOffset": 0.35},
      {"type": "HeroMotor", "controls": "Input:PlayerControls", "view": "View"}]})" +
         extra + "]}";
}
}  // namespace

class HeroMotorTest : public RuntimeTest {
 protected:
  Vec3 Hero() { return Find("Hero")->GetTransform().Position(); }
  void Hold(KeyCode key, int frames) {
    SimulatedInput::KeyDown(key);
    Frames(frames);
    SimulatedInput::KeyUp(key);
    Frames(1);
  }
};

TEST_F(HeroMotorTest, WalksAlongTheViewsFacingAndRunsWithShift) {
  LoadScene(HeroScene("", "[0, 90, 0]"));  // the view looks down +x
  Frames(5);
  Hold(KeyCode::W, 120);
  EXPECT_GT(Hero().x, 5.0f);
  EXPECT_NEAR(Hero().z, 0, 0.05f);
  EXPECT_NEAR(Find("Hero")->GetTransform().Forward().x, 1, 0.02f);  // turned toward its motion
  float walked = Hero().x;
  SimulatedInput::KeyDown(KeyCode::LeftShift);
  Hold(KeyCode::W, 120);
  EXPECT_GT(Hero().x - walked, 1.8f * walked);
}

TEST_F(HeroMotorTest, RunningIntoAWallAndAlongItNeverEndsInsideIt) {
  // A wall across the path at z = 3..3.4, the hero running diagonally into it at full speed.
  LoadScene(HeroScene(R"(,
    {"name": "Wall", "position": [0, 1.5, 3.2], "components": [{"type": "BoxCollider", "size": [30, 3, 0.4]}]})",
                      "[0, 30, 0]"));
  Frames(2);
  SimulatedInput::KeyDown(KeyCode::LeftShift);
  SimulatedInput::KeyDown(KeyCode::W);
  float lastX = Hero().x;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    ASSERT_LT(Hero().z, 3.0f - 0.35f) << "frame " << i;  // the capsule's radius stays clear of the wall
  }
  EXPECT_GT(Hero().x - lastX, 8.0f);                           // it slid along the wall instead of sticking
  EXPECT_NEAR(Find("Hero")->GetTransform().Up().y, 1, 1e-3f);  // upright
}

TEST_F(HeroMotorTest, ClimbsACurbOfThirtyCentimetresButNotSixty) {
  struct Case {
    float curb;
    bool climbs;
  };
  for (Case c : {Case{0.3f, true}, Case{0.6f, false}}) {
    SCOPED_TRACE(c.curb);
    LoadScene(HeroScene(R"(,
      {"name": "Curb", "position": [0, )" +
                        std::to_string(c.curb / 2) + R"(, 6],
       "components": [{"type": "BoxCollider", "size": [10, )" +
                        std::to_string(c.curb) + R"(, 8]}]})"));
    Frames(2);
    Hold(KeyCode::W, 150);
    if (c.climbs) {
      EXPECT_GT(Hero().z, 3.0f);
      EXPECT_NEAR(Hero().y, c.curb, 0.05f);
    } else {
      EXPECT_LT(Hero().z, 2.0f - 0.35f);
      EXPECT_NEAR(Hero().y, 0, 0.05f);
    }
  }
}

TEST_F(HeroMotorTest, AJumpRisesToItsSetHeightAndLandsGrounded) {
  LoadScene(HeroScene(""));
  Get<HeroMotor>("Hero")->jumpHeight = 1.2f;
  Frames(5);
  float start = Hero().y, top = start;
  SimulatedInput::Tap(KeyCode::Space);
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    top = std::max(top, Hero().y);
  }
  EXPECT_NEAR(top - start, 1.2f, 0.08f);
  EXPECT_NEAR(Hero().y, start, 0.02f);
  EXPECT_TRUE(Get<HeroMotor>("Hero")->IsGrounded());
  EXPECT_TRUE(Get<CharacterController>("Hero")->IsGrounded());
}

TEST_F(HeroMotorTest, StandsOnTheGroundFromItsFirstFrame) {
  // Placed on the floor or a kerb's height above it, the hero stands on the floor on the first frame
  // (no drop the player sees); placed high in the air, it falls from where it was put.
  struct Case {
    float placedAt;
    bool stands;
  };
  for (Case c : {Case{0, true}, Case{0.3f, true}, Case{3, false}}) {
    SCOPED_TRACE(c.placedAt);
    LoadScene(HeroScene(""));
    Find("Hero")->GetTransform().SetPosition({0, c.placedAt, 0});
    Frames(1);
    EXPECT_EQ(Get<HeroMotor>("Hero")->IsGrounded(), c.stands);
    if (c.stands) {
      EXPECT_NEAR(Hero().y, 0, 0.02f);
    } else {
      EXPECT_GT(Hero().y, c.placedAt - 0.05f);
    }
  }
}

TEST_F(HeroMotorTest, WalksDownAKerbWithoutLeavingTheGround) {
  // A 15 cm kerb the hero walks off: stepped down on the frame he passes its edge, never a fall.
  LoadScene(HeroScene(R"(,
    {"name": "Kerb", "position": [0, 0.075, -2], "components": [{"type": "BoxCollider", "size": [10, 0.15, 8]}]})"));
  Find("Hero")->GetTransform().SetPosition({0, 0.15f, -3});
  Frames(3);
  SimulatedInput::KeyDown(KeyCode::W);
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    ASSERT_TRUE(Get<HeroMotor>("Hero")->IsGrounded()) << "frame " << frame << " at z " << Hero().z;
  }
  SimulatedInput::KeyUp(KeyCode::W);
  EXPECT_GT(Hero().z, 2.5f);  // past the edge at z = 2
  EXPECT_NEAR(Hero().y, 0, 0.02f);
}

// A hero left standing is not moved again until something could move it: its support going
// (static, moved by the game, or knocked away), or a body that moves coming to touch it. Each of
// these drops it at once.
TEST_F(HeroMotorTest, AHeroAtRestFallsOnceWhatHeldItUpGoes) {
  struct Case {
    const char* name;
    const char* support;  // the components of a 0.4 m slab the hero stands on
    float top;            // the slab's top, metres
    void (*take)(GameObject& support);
  };
  const Case cases[] = {
      {"a static ledge taken away", R"({"type": "BoxCollider", "size": [2, 0.4, 2]})", 2,
       [](GameObject& s) { s.SetActive(false); }},
      {"a parked platform carried off",
       R"({"type": "BoxCollider", "size": [2, 0.4, 2]}, {"type": "Rigidbody", "isKinematic": true})", 2,
       [](GameObject& s) {
         s.GetTransform().SetPosition({6, 1.8f, 0});
       }},
      {"a crate knocked away",
       R"({"type": "BoxCollider", "size": [2, 0.4, 2]}, {"type": "Rigidbody", "mass": 5})", 0.4f,
       [](GameObject& s) {
         s.GetComponent<Rigidbody>()->SetVelocity({20, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    LoadScene(HeroScene(std::string(R"(,
      {"name": "Slab", "position": [0, )") +
                        std::to_string(c.top - 0.2f) + R"(, 0], "components": [)" + c.support + "]}"));
    Find("Hero")->GetTransform().SetPosition({0, c.top, 0});
    Frames(150);  // long enough for a slab that can move to fall asleep under a hero at rest
    ASSERT_NEAR(Hero().y, c.top, 0.02f) << c.name;
    c.take(*Find("Slab"));
    Frames(30);
    EXPECT_LT(Hero().y, c.top - 0.2f) << c.name;
  }
}
