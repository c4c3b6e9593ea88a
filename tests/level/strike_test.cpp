// The special attack: the combat buttons' triggers, the strike that arms the hero's KillEverything,
// the one blow it deals, and the enemy counter's task point.
#include "combat/health_controller.h"
#include "combat/kill_everything.h"
#include "level/enemy_counter.h"
#include "platform/rendering.h"
#include "progress/constants.h"
#include "tests/level/gameplay_fixture.h"

namespace {
// A striker's trigger volume at the origin and enemies around it (x positions), each with 200 health.
std::string StrikeScene(const std::vector<float>& enemyX) {
  std::string enemies;
  // Each entry begins with its own comma because it is appended after the striker; an empty list
  // therefore still leaves valid JSON. The index gives the names Enemy0, Enemy1 and so on, by
  // which Power() finds them.
  for (size_t i = 0; i < enemyX.size(); ++i) {
    enemies += R"(, {"name": "Enemy)" + std::to_string(i) + R"(", "tag": "Enemy", "position": [)" +
               std::to_string(enemyX[i]) + R"(, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
        {"type": "Animation", "controller": "controller:hero"},
        {"type": "HealthController", "power": 200, "healthBar": "Enemy)" +
               std::to_string(i) + R"("}]})";
  }
  // The trigger reaches 2 m from the origin, so enemies at x = 1 and -1 stand inside it and one at
  // 10 is well outside.
  return R"({"objects": [
    {"name": "Level", "components": [{"type": "GameSystem", "enabled": false}]},
    {"name": "Striker", "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "SphereCollider", "isTrigger": true, "radius": 2},
      {"type": "KillEverything"}]})" +
         enemies + "]}";
}
}  // namespace

class Strike : public RuntimeTest {
 protected:
  float Power(int i) { return Get<HealthController>("Enemy" + std::to_string(i))->power; }
  KillEverything& Striker() { return *Get<KillEverything>("Striker"); }
  // The "Enemy detected" lines at `level`.
  static int DetectedLines(LogLevel level = LogLevel::Info) {
    // Only lines of exactly this level count, so a message logged as a warning or error is missing
    // from the Info count and has to be asked for separately.
    int n = 0;
    for (const LogLine& line : Log::Captured())
      n += line.level == level && line.text.find("Enemy detected") != std::string::npos;
    return n;
  }
};

TEST_F(Strike, EachEnemyComingInsideIsLoggedOnceNotEveryStepAndNotAsAnError) {
  LoadScene(StrikeScene({1, -1, 10}));
  Log::ClearCaptured();
  RunFor(2);
  EXPECT_EQ(DetectedLines(), 2) << "two enemies inside, the far one not";
  EXPECT_EQ(DetectedLines(LogLevel::Error) + DetectedLines(LogLevel::Warning), 0);
  // The second spent outside lets the physics see the enemy leave; moved away and back with no
  // step between, it would never have left the trigger.
  Find("Enemy0")->GetTransform().SetPosition({10, 0, 5});
  RunFor(1);
  Find("Enemy0")->GetTransform().SetPosition({1, 0, 0});
  RunFor(1);
  EXPECT_EQ(DetectedLines(), 3) << "leaving and coming back is a new entry";
}

TEST_F(Strike, ArmedStrikeHitsExactlyOneOfTwoEnemies) {
  LoadScene(StrikeScene({1, -1}));
  Frames(3);
  EXPECT_TRUE(Log::CapturedContains("Enemy detected"));
  // The sum is compared because either enemy may be the one struck. One blow takes 50: 400 becomes
  // 350, and one enemy must hold 150, which rules out a blow shared between the two.
  EXPECT_EQ(Power(0) + Power(1), 400.0f) << "nothing happens unarmed";
  Striker().attack = true;
  Frames(3);
  EXPECT_FALSE(Striker().attack);
  EXPECT_EQ(Power(0) + Power(1), 350.0f);
  EXPECT_TRUE(Power(0) == 150.0f || Power(1) == 150.0f);
}

TEST_F(Strike, ArmingWaitsForAnEnemyHoweverLong) {
  LoadScene(StrikeScene({10}));
  Striker().attack = true;
  // Arming has no time limit: the flag outlasts 30 s with nobody in reach, then the first enemy
  // inside takes the blow, 200 - 50 = 150.
  RunFor(30);
  EXPECT_TRUE(Striker().attack);
  Find("Enemy0")->GetTransform().SetPosition({1, 0, 0});
  Frames(3);
  EXPECT_FALSE(Striker().attack);
  EXPECT_EQ(Power(0), 150.0f);
}

TEST_F(Strike, BlowOnARecoveringEnemyIsDroppedAndSpendsTheArming) {
  LoadScene(StrikeScene({1}));
  Frames(1);
  // This first hit leaves 190 and starts the enemy's recovery. The strike that follows would make
  // it 140 if it landed; 190 together with a cleared flag shows it was used up without effect.
  Get<HealthController>("Enemy0")->HealthDeduct(10);
  Striker().attack = true;
  Frames(3);
  EXPECT_FALSE(Striker().attack);
  EXPECT_EQ(Power(0), 190.0f);
}

class CombatButtons : public GameplayScene {};

TEST_F(CombatButtons, PunchAndKickPickASideAtRandom) {
  Load(1);
  Frames(1);
  Animation& anim = *Get<Animation>("Hero0");
  int right = 0, left = 0;
  // No frame runs between presses, so nothing consumes the triggers. They are reset by hand, or
  // one left set would be counted again on the next press.
  for (int i = 0; i < 400; ++i) {
    Hud().OnPunchPress();
    right += anim.GetBool("punchR");
    left += anim.GetBool("punchL");
    anim.ResetTrigger("punchR");
    anim.ResetTrigger("punchL");
  }
  EXPECT_EQ(right + left, 400);
  // A fair choice gives about 200 a side with a standard deviation of 10, so 150 lies five
  // deviations off and chance alone will hardly fail the test.
  EXPECT_GT(right, 150);
  EXPECT_GT(left, 150);
  Hud().OnKickPressed();
  EXPECT_TRUE(anim.GetBool("kickR") || anim.GetBool("kickL"));
}

TEST_F(CombatButtons, SpecialAttackArmsTheHeroAfterItsBurst) {
  Load(1);
  Frames(1);
  // Counted before the press, since the level already has effects of its own and only the increase
  // matters.
  size_t effects = Rt().FindObjectsOfType<ParticleEffect>().size();
  Hud().OnSpecialAttackPressed();
  EXPECT_TRUE(Get<Animation>("Hero0")->GetBool("SpecialAttack"));
  EXPECT_TRUE(Hud().specialAttackPressed);
  EXPECT_EQ(Rt().FindObjectsOfType<ParticleEffect>().size(), effects + 1)
      << "a copy of the burst at the hero";
  // The hero is armed between 1.0 and 1.15 s after the press; the flag on the buttons and the
  // cracks on the ground are checked once that moment has passed.
  RunFor(1.0);
  EXPECT_FALSE(Get<KillEverything>("Hero0")->attack);
  RunFor(0.15);
  EXPECT_TRUE(Get<KillEverything>("Hero0")->attack);
  EXPECT_TRUE(Hud().Attack);
  EXPECT_TRUE(Shown("Cracks"));
  EXPECT_EQ(Find("Cracks")->GetTransform().Position(), Find("Hero0")->GetTransform().Position());
  // Shown with the crack sprite, blended over the ground: without a material it is a white sheet.
  const Material* crack = Get<MeshRenderer>("Cracks")->GetMaterial();
  ASSERT_NE(crack, nullptr);
  EXPECT_NE(crack->Image(), nullptr);
  EXPECT_LT(crack->color.a, 1.0f);
  EXPECT_TRUE(Get<ParticleEffect>("SpecialEffect")->IsPlaying());
}

class EnemyCounterRule : public RuntimeTest {};

TEST_F(EnemyCounterRule, RevealsTheTaskPointOnlyOnAnExactMatch) {
  struct Case {
    int total;
    std::vector<int> killsPerFrame;  // the kill count at each frame after the first
    bool revealed;
  };
  const Case cases[] = {
      {0, {}, true},  // nothing to kill: shown at once
      {3, {1, 2}, false},
      {3, {1, 3}, true},
      {3, {1, 4}, false},  // moved past the total within one frame
  };
  for (const Case& c : cases) {
    Restart();
    LoadScene(R"({"objects": [{"name": "Task", "active": false},
        {"name": "Counter", "components": [{"type": "EnemyCounter", "Task_Point": "Task"}]}]})");
    // Both counts are set after the load but before the first frame. The stale 5 must be gone by
    // the time the counter compares, or the case with a total of 0 would not match.
    Constants::totalEnemies = c.total;
    Constants::enemiesKilled = 5;
    Frames(1);  // the counter's start resets the kill count first
    // One frame follows each new count, so the counter sees every value listed here but none
    // between them: from 1 to 4 it never meets 3.
    for (int kills : c.killsPerFrame) {
      Constants::enemiesKilled = kills;
      Frames(1);
    }
    EXPECT_EQ(Find("Task")->ActiveSelf(), c.revealed) << "total " << c.total;
  }
  // The last case's scene is still loaded with its kill count at 4, so one reported kill makes 5.
  Get<EnemyCounter>("Counter")->OnEnemykill();
  EXPECT_EQ(Constants::enemiesKilled, 5);
}
