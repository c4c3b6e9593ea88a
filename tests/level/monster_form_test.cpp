// The monster form and the special attack's recharge in the real gameplay scene: the transform
// button swaps the hero for the monster, whose jump crushes a fighter beside it (not a stand
// beside it), the kill counts, and the crack lies on the street under it; the special button's
// cover shows the recharge; the monster's bar follows its health.
#include "combat/health_controller.h"
#include "platform/input.h"
#include "platform/kits/hero_motor.h"
#include "platform/kits/kit_health.h"
#include "platform/ui.h"
#include "platform/ui_system.h"
#include "tests/level/gameplay_fixture.h"

class MonsterForm : public GameplayScene {
 protected:
  std::string Click(const char* path) {
    GameObject* button = Find(path);
    return button ? Rt().GetSystem<UiSystem>()->Click(*button).Error() : std::string("no ") + path;
  }
};

TEST_F(MonsterForm, AJumpCrushesTheFighterBesideItAndTheKillCounts) {
  Load(3);  // the park's fist fighters carry the kit health that the crush takes
  RunFor(8.5);
  ASSERT_EQ(Click("GameScreen/GameplayUI/Transform1"), "");
  Frames(2);
  ASSERT_TRUE(Shown("Monster"));
  EXPECT_FALSE(Shown("Hero0"));
  EXPECT_TRUE(Shown("GameScreen/GameplayUI/Transform2"));

  Transform& monster = Find("Monster")->GetTransform();
  ASSERT_NE(Find("Levels/Career3/Enemy1"), nullptr);
  GameObject& fighter = *Find("Levels/Career3/Enemy1");
  fighter.GetTransform().SetPosition(monster.Position() + Vec3{1.6f, 0, 0});
  KitHealth& health = *fighter.GetComponent<KitHealth>();
  RunFor(1);
  EXPECT_FLOAT_EQ(health.currentHealth, health.maxHealth) << "standing beside it crushes nothing";
  EXPECT_FALSE(Shown("MonsterCrack"));

  float street = monster.Position().y;
  int killedBefore = Constants::enemiesKilled;
  Get<HeroMotor>("Monster")->Jump();
  RunFor(0.5);
  EXPECT_FLOAT_EQ(health.currentHealth, 0);
  EXPECT_TRUE(fighter.GetComponent<HealthController>()->isDead);
  RunFor(2);
  ASSERT_TRUE(Shown("MonsterCrack"));
  EXPECT_NEAR(Find("MonsterCrack")->GetTransform().Position().y, street, 0.1f)
      << "on the street, not in the air";
  RunFor(3.5);  // the death plays for 5 s; then the kill counts and the body goes
  EXPECT_EQ(Find("Levels/Career3/Enemy1"), nullptr);
  EXPECT_GE(Constants::enemiesKilled, killedBefore + 1);
}

TEST_F(MonsterForm, TheSpecialButtonShowsItsRechargeUnderACoverThatDrains) {
  Load(1);
  RunFor(9);
  Image& cover = *Get<Image>("GameScreen/GameplayUI/SpecialButton/RechargeCover");
  EXPECT_FALSE(cover.GetGameObject().ActiveSelf());
  ASSERT_EQ(Click("GameScreen/GameplayUI/SpecialButton"), "");
  Frames(1);
  EXPECT_TRUE(Shown("GameScreen/GameplayUI/SpecialButton/RechargeCover"));
  EXPECT_NEAR(cover.FillAmount(), 1, 0.002f);
  Frames(600);
  EXPECT_TRUE(cover.GetGameObject().ActiveSelf());
  EXPECT_NEAR(cover.FillAmount(), 0.4f, 0.01f);
  Frames(410);
  EXPECT_FALSE(cover.GetGameObject().ActiveSelf()) << "recharged after about 1000 frames";
}

// The monster's bar tells what the monster has left, from the first frame and in either form:
// full while it waits, down by the blows it takes, and the same once the hero is back; drawn in
// its own colour, not dimmed as a slider that cannot be pressed.
TEST_F(MonsterForm, ItsBarFollowsTheMonstersHealth) {
  Load(1);
  Frames(2);
  Image& bar = *Get<Image>("GameScreen/GameplayUI/MonsterHealth/Fill");
  EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
  // The slider is not for pressing: a graphic it owned would be drawn in its disabled tint.
  EXPECT_EQ(bar.GetGameObject().GetComponent<Selectable>(), nullptr);
  EXPECT_EQ(Get<Slider>("GameScreen/GameplayUI/MonsterHealth")->targetGraphic.Get(), nullptr);
  RunFor(8.5);
  ASSERT_EQ(Click("GameScreen/GameplayUI/Transform1"), "");
  Frames(2);
  KitHealth& monster = *Get<KitHealth>("Monster");
  monster.TakeDamage(monster.maxHealth / 4);
  Frames(1);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.75f);
  ASSERT_EQ(Click("GameScreen/GameplayUI/Transform2"), "");
  Frames(2);
  EXPECT_FALSE(Shown("Monster"));
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.75f);
}
