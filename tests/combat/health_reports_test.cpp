// The health component reports to whatever implements HealthReports in its scene, knowing nothing
// of the level's classes, and finds the active scene's listener again once its own is gone.
#include "combat/health_reports.h"

#include "combat/health_controller.h"
#include "progress/constants.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A listener that only writes down what it was told.
class ReportLog : public Behaviour, public HealthReports {
 public:
  // Entries stay in arrival order, so a test can compare the whole list and catch an extra,
  // missing or misplaced report.
  std::vector<std::string> heard;
  // The cast drops any fraction, which keeps the text exact: 60.0 is logged as "health 60".
  void HeroHealthChanged(float power) override { heard.push_back("health " + std::to_string(int(power))); }
  void EnemyRewardEarned(int reward) override { heard.push_back("reward " + std::to_string(reward)); }
  void RewardBalanceChanged(int balance) override { heard.push_back("balance " + std::to_string(balance)); }
  void HeroDown() override { heard.push_back("down"); }
  void HeroDeathOver() override { heard.push_back("over"); }
  static void Describe(ClassInfo<ReportLog>& c) { c.Inherit<Behaviour>(); }
};
REGISTER_CLASS(ReportLog);

// Both fighters have 100 health and a reward of 25 and differ only in name and `isPlayer`, which
// is spliced in as a bare JSON boolean.
std::string Fighter(const std::string& name, bool isPlayer) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "Animation", "controller": "controller:hero"},
      {"type": "AudioSource", "clip": "sound:death", "playOnStart": false},
      {"type": "HealthController", "power": 100, "reward": 25, "isPlayer": )" +
         (isPlayer ? "true" : "false") + R"(, "healthBar": ")" + name + R"(", "deathSound": ")" + name +
         R"(:AudioSource"}]})";
}
}  // namespace

class HealthReportsTo : public RuntimeTest {
 protected:
  void Load() {
    LoadScene(R"({"objects": [{"name": "Listener", "components": [{"type": "ReportLog"}]}, )" +
              Fighter("Enemy", false) + ", " + Fighter("Hero", true) + "]}");
    Frames(1);
  }
  std::vector<std::string>& Heard() { return Get<ReportLog>("Listener")->heard; }
};

TEST_F(HealthReportsTo, AnyListenerInTheScene) {
  Load();
  // This static outlives a scene, and a hero who dies after the level has ended does not fail it,
  // so "down" needs it false before the blows.
  Constants::levelComplete = false;  // a level is under way
  EXPECT_EQ(Get<HealthController>("Hero")->hud.Get(), Get<ReportLog>("Listener"));
  Get<HealthController>("Enemy")->HealthDeduct(100);
  Get<HealthController>("Hero")->HealthDeduct(40);
  RunFor(1.1);  // the hit latch reopens
  Get<HealthController>("Hero")->HealthDeduct(60);
  // The enemy's death reports only its reward. The hero goes 100 - 40 = 60, then 60 - 60 = 0, and
  // goes down without a reward entry, although he carries 25 too.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"reward 25", "health 60", "health 0", "down"}));
  // The hero's death lasts three seconds, so 3.1 is just past its end.
  RunFor(3.1);
  EXPECT_EQ(Heard().back(), "over");
}

TEST_F(HealthReportsTo, TheActiveScenesListenerOnceItsOwnIsGone) {
  Load();
  Rt().Destroy(Find("Listener"));
  // Destruction is deferred, so this frame lets the old listener go before the second one is
  // created.
  Frames(1);
  ReportLog* second = Rt().CreateObject("Second")->AddComponent<ReportLog>();
  Frames(1);
  Get<HealthController>("Enemy")->HealthDeduct(100);
  EXPECT_EQ(second->heard, (std::vector<std::string>{"reward 25"}));
  // The reference itself has moved to the new listener, so the report was not just a one-time
  // delivery.
  EXPECT_EQ(Get<HealthController>("Enemy")->hud.Get(), second);
}
