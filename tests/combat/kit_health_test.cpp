// The kit's health component: damage and its notifications, death once, a direct write that
// notifies nothing (the revive), and the first one created in the scene.
#include "platform/kits/kit_health.h"

#include "level/game_system.h"
#include "level/gameplay_handler.h"
#include "tests/level/gameplay_fixture.h"

namespace {
// Counts the calls it gets from event lists.
class HealthListener : public Behaviour {
 public:
  int changes = 0;
  int deaths = 0;
  void Changed() { ++changes; }
  void Died() { ++deaths; }
  // Event lists in scene data name their calls as text, so each method needs an `Op` entry here to
  // be reachable from an "op" string.
  static void Describe(ClassInfo<HealthListener>& c) {
    c.Inherit<Behaviour>().Op("Changed", &HealthListener::Changed).Op("Died", &HealthListener::Died);
  }
};
REGISTER_CLASS(HealthListener);

// Hidden stands before Character but starts inactive, which makes scene order and creation order
// differ for the first-in-scene test.
constexpr const char* kCharacter = R"({"objects": [
  {"name": "Ears", "components": [{"type": "HealthListener"}]},
  {"name": "Hidden", "active": false, "components": [{"type": "KitHealth"}]},
  {"name": "Character", "components": [{"type": "KitHealth", "maxHealth": 100, "currentHealth": 100,
    "onHealthChanged": [{"target": "Ears:HealthListener", "op": "Changed"}],
    "onDead": [{"target": "Ears:HealthListener", "op": "Died"}]}]}]})";
}  // namespace

class KitHealthComponent : public RuntimeTest {
 protected:
  KitHealth& Health() { return *Get<KitHealth>("Character"); }
  HealthListener& Ears() { return *Get<HealthListener>("Ears"); }
};

TEST_F(KitHealthComponent, DamageNotifiesAndDeathFiresOnce) {
  LoadScene(kCharacter);
  Health().TakeDamage(40);
  EXPECT_FLOAT_EQ(Health().currentHealth, 60);
  EXPECT_EQ(Ears().changes, 1);
  EXPECT_EQ(Ears().deaths, 0);
  // Only 60 is left, so the blow of 100 stops at 0 rather than -40, and raises the second change
  // along with the one death.
  Health().TakeDamage(100);
  EXPECT_EQ(Health().currentHealth, 0.0f);
  EXPECT_TRUE(Health().isDead);
  EXPECT_EQ(Ears().deaths, 1);
  // Neither damage nor healing touches a dead component: changes stay at 2, and AddHealth cannot
  // bring it back.
  Health().TakeDamage(10);
  Health().AddHealth(10);
  EXPECT_EQ(Ears().changes, 2);
  EXPECT_EQ(Ears().deaths, 1);
  EXPECT_EQ(Health().currentHealth, 0.0f);
}

TEST_F(KitHealthComponent, RefusesAmountsThatAreNotAmounts) {
  LoadScene(kCharacter);
  // NaN is the subtle one: every ordered comparison with it is false, so a plain `amount < 0` test
  // would let it through.
  for (float bad : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Health().TakeDamage(bad);
    Health().AddHealth(bad);
  }
  EXPECT_FLOAT_EQ(Health().currentHealth, 100);
  EXPECT_EQ(Ears().changes, 0);
  EXPECT_TRUE(Log::CapturedContains("refused a health change"));
  Health().TakeDamage(30);
  // 100 - 30 = 70, and 70 + 50 = 120 is cut to the maximum of 100.
  Health().AddHealth(50);
  EXPECT_FLOAT_EQ(Health().currentHealth, 100) << "never above the maximum";
}

TEST_F(KitHealthComponent, FirstInSceneIsTheFirstCreated) {
  LoadScene(kCharacter);
  EXPECT_EQ(KitHealth::FirstInScene(), &Health()) << "a hidden object's component is not created yet";
  // Activation creates the component now, after Character's, so it comes second despite its
  // earlier place in the scene.
  Find("Hidden")->SetActive(true);
  EXPECT_EQ(KitHealth::FirstInScene(), &Health());
  Destroy(Find("Character"));
  EXPECT_EQ(KitHealth::FirstInScene(), Get<KitHealth>("Hidden"))
      << "passed over once destroyed, before it is freed";
  Frames(1);
  EXPECT_EQ(KitHealth::FirstInScene(), Get<KitHealth>("Hidden"));
}

class Revive : public GameplayScene {};

TEST_F(Revive, TheSelectedHeroHoldsTheFirstKitHealth) {
  // Both settings go in before Load, since the hero is chosen from them when the level starts.
  Settings::SetInt("SelectedPlayer", 4);
  Settings::SetInt("PurchasedCar4", 1);  // a level plays only an owned hero
  Load(1);
  Frames(1);
  EXPECT_EQ(KitHealth::FirstInScene(), Get<KitHealth>("Hero4"));
}

TEST_F(Revive, PlayerAliveRestoresTheHeroWithoutNotifying) {
  Load(1);
  Frames(1);
  KitHealth& health = *Get<KitHealth>("Hero0");
  // Death is written straight into the fields because TakeDamage down to zero would fail the level
  // and remove the hero. No frame runs before PlayerAlive, so nothing gets to react to the zero.
  health.currentHealth = 0;
  health.isDead = true;
  // The panel serves as a probe: any health notification would switch it on, so finding it hidden
  // afterwards proves that none was raised.
  health.onHealthChanged.Add(Find("Panels/ThanksPanel"), "SetActive", true);
  Hud().PlayerAlive();
  // A revive gives back 100, not the 170 that Hero0 starts this level with.
  EXPECT_FLOAT_EQ(health.currentHealth, 100);
  EXPECT_FALSE(health.isDead);
  EXPECT_FALSE(Level().Dead);
  EXPECT_FALSE(Shown("Panels/ThanksPanel")) << "a revive raises no health change";
}
