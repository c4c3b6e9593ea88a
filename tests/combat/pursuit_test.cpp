// Pursuers of the player's car: a chaser gives up within 3 units of it, and the watched pursuer
// catches the player within 5, which shows "Caught!", fades the screen and, once the fade covers
// it, loads the gameplay scene again behind the loading panel, once.
#include <algorithm>
#include <string>

#include "combat/ai_chaser.h"
#include "combat/ai_manager.h"
#include "combat/level_flow.h"
#include "common/level_cast.h"
#include "platform/kits/car_controller.h"
#include "tests/support/runtime_fixture.h"

namespace {
// The level around the pursuers: it names the player's car and counts what is asked of it (in
// statics, which outlive the scene that the reload replaces).
class PursuitLevel : public Behaviour, public LevelCast, public LevelFlow {
 public:
  Ref<GameObject> car;
  static inline int fades = 0, loadingPanels = 0;
  GameObject* SelectedHero() const override { return nullptr; }
  GameObject* PlayerCar() const override { return car.Get(); }
  void CompleteLevel() override {}
  void ShowLoadingPanel() override { ++loadingPanels; }
  void FadeScreen() override { ++fades; }
  static void Describe(ClassInfo<PursuitLevel>& c) {
    c.Inherit<Behaviour>().Field("car", &PursuitLevel::car);
  }
};
REGISTER_CLASS(PursuitLevel);

// The player's car at the origin and a pursuer `gap` units along x.
std::string PursuitScene(float gap, const std::string& pursuer) {
  return R"({"objects": [
    {"name": "Level", "components": [{"type": "PursuitLevel", "car": "PlayerCar"}]},
    {"name": "PlayerCar"},
    {"name": "Caught", "active": false, "components": [{"type": "Text"}]},
    {"name": "Pursuer", "position": [)" +
         std::to_string(gap) + R"(, 0, 0], "components": [)" + pursuer + "]}]}";
}
}  // namespace

class Pursuit : public RuntimeTest {
 protected:
  void Watch(float gap) {
    PursuitLevel::fades = PursuitLevel::loadingPanels = 0;
    LoadScene(PursuitScene(
        gap,
        R"({"type": "AIManager", "AICar": "Pursuer", "caughtPanel": "Caught", "caughtText": "Caught:Text"})"));
  }
};

TEST_F(Pursuit, AChaserVanishesWithinThreeUnitsOfThePlayersCar) {
  for (auto [gap, stays] : {std::pair{3.1f, true}, {20.0f, true}, {1.0f, false}, {3.0f, false}}) {
    Restart();
    LoadScene(PursuitScene(gap, R"({"type": "AIChaser"})"));
    Frames(2);
    EXPECT_EQ(Find("Pursuer")->ActiveSelf(), stays) << gap;
  }
  // Once gone it stays gone, wherever the player's car goes.
  Find("PlayerCar")->GetTransform().SetPosition({50, 0, 0});
  Frames(2);
  EXPECT_FALSE(Find("Pursuer")->ActiveSelf());
}

TEST_F(Pursuit, TheWatchedPursuerCatchesWithinFiveUnitsAndReloadsOnce) {
  Watch(5.1f);
  Frames(10);

  EXPECT_FALSE(Get<AIManager>("Pursuer")->Caught());
  EXPECT_EQ(PursuitLevel::fades, 0);

  Restart();
  Watch(5.0f);
  Frames(2);
  EXPECT_TRUE(Get<AIManager>("Pursuer")->Caught());
  EXPECT_TRUE(Find("Caught")->ActiveSelf());
  EXPECT_EQ(Get<Text>("Caught")->text, "Caught!");
  EXPECT_EQ(PursuitLevel::fades, 1);
  EXPECT_EQ(PursuitLevel::loadingPanels, 0);  // the fade covers the screen first
  // It stays close: still one catch; the load waits for the fade.
  Frames(60 * 3);
  EXPECT_EQ(PursuitLevel::fades, 1);
  EXPECT_EQ(PursuitLevel::loadingPanels, 0);
  Frames(36);
  EXPECT_EQ(PursuitLevel::loadingPanels, 1);
  Frames(3);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "Gameplay");
}

class Chase : public Pursuit {
 protected:
  RuntimeOptions MakeOptions() override {
    RuntimeOptions o = RuntimeTest::MakeOptions();
    o.contentDir = std::string(TEST_DATA_DIR) + "/cars";
    return o;
  }
};

// Driven for real: a car set on the player's standing car draws up beside it and gives up there.
TEST_F(Chase, AChasingCarDrawsUpBesideThePlayersCarAndVanishes) {
  LoadScene(R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [200, 1, 200], "center": [0, -0.5, 0]}]},
    {"name": "Level", "components": [{"type": "PursuitLevel", "car": "PlayerCar"}]},
    {"template": "TestCar", "name": "PlayerCar", "position": [0, 0.4, 0]},
    {"template": "TestCar", "name": "Chaser", "position": [-40, 0.4, -50], "rotation": [0, 90, 0]},
    {"name": "Chase", "components": [{"type": "ChasePlayerCar", "car": "Chaser", "givesUp": true}]}]})");
  Get<CarController>("PlayerCar")->handbrake = true;
  float nearest = 1e9f;
  for (int frame = 0; frame < 60 * 30 && Find("Chaser")->ActiveSelf(); ++frame) {
    Frames(1);
    nearest = std::min(nearest, Distance(Find("Chaser")->GetTransform().Position(), {0, 0, 0}));
  }
  EXPECT_FALSE(Find("Chaser")->ActiveSelf()) << "it came no nearer than " << nearest;
}
