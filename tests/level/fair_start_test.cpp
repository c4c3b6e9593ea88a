// A fair start: while the opening objective is typed over a gameplay screen without controls, the
// enemies hold off, and once the screen is back they come for the hero as usual; an open-world
// mission's thugs wait for its objective too.
#include "combat/enemy_ai.h"
#include "combat/open_world_manager.h"
#include "combat/patrol_guard.h"
#include "platform/kits/kit_health.h"
#include "progress/game_manager.h"
#include "tests/level/gameplay_fixture.h"

class FairStart : public GameplayScene {
 protected:
  KitHealth& HeroHealth() { return *Level().SelectedHero()->GetComponent<KitHealth>(); }
  // Every fighter of the level, moved to stand `metres` in front of the hero.
  std::vector<EnemyAI*> FightersCloseBy(float metres) {
    std::vector<EnemyAI*> fighters = Rt().FindObjectsOfType<EnemyAI>();
    Transform& hero = Level().SelectedHero()->GetTransform();
    for (EnemyAI* fighter : fighters)
      fighter->GetTransform().SetPosition(hero.Position() + hero.Forward() * metres);
    return fighters;
  }
};

TEST_F(FairStart, EnemiesHoldOffWhileTheObjectiveIsUpThenEngage) {
  Load(1);
  Frames(2);
  std::vector<EnemyAI*> fighters = FightersCloseBy(1.0f);
  ASSERT_FALSE(fighters.empty());
  ASSERT_FALSE(Get<Canvas>("GameScreen")->Enabled());
  float full = HeroHealth().currentHealth;

  // Until the objective has gone, nobody chases, attacks or lands a blow.
  int heldFrames = 0;
  while (!Get<Canvas>("GameScreen")->Enabled() && heldFrames < 60 * 20) {
    Frames(1);
    ++heldFrames;
    for (EnemyAI* fighter : fighters) ASSERT_EQ(fighter->LastRow(), EnemyAI::Row::Patrol) << heldFrames;
  }
  ASSERT_TRUE(Get<Canvas>("GameScreen")->Enabled());
  EXPECT_GT(heldFrames, 60 * 5);  // the objective did hold for its typing and its 5 s
  EXPECT_FLOAT_EQ(HeroHealth().currentHealth, full);

  // Then they fight.
  RunFor(3);
  EXPECT_EQ(fighters.front()->LastRow(), EnemyAI::Row::Attack);
  EXPECT_LT(HeroHealth().currentHealth, full);
}

TEST_F(FairStart, AGuardWalksItsRoundWhileTheObjectiveIsUpThenStrikes) {
  Load(6);
  Frames(2);
  std::vector<PatrolGuard*> guards = Rt().FindObjectsOfType<PatrolGuard>();
  ASSERT_FALSE(guards.empty());
  Transform& hero = Level().SelectedHero()->GetTransform();
  guards.front()->GetTransform().SetPosition(hero.Position() + hero.Forward() * 1.0f);
  float full = HeroHealth().currentHealth;

  int heldFrames = 0;
  while (!Get<Canvas>("GameScreen")->Enabled() && heldFrames < 60 * 20) {
    Frames(1);
    ++heldFrames;
  }
  ASSERT_TRUE(Get<Canvas>("GameScreen")->Enabled());
  EXPECT_FLOAT_EQ(HeroHealth().currentHealth, full);  // no strike while the objective showed

  // Keep it beside the hero so that its round does not take it away, and let it fight.
  for (int i = 0; i < 60 * 5 && HeroHealth().currentHealth == full; ++i) {
    guards.front()->GetTransform().SetPosition(hero.Position() + hero.Forward() * 1.0f);
    Frames(1);
  }
  EXPECT_LT(HeroHealth().currentHealth, full);
}

// Open-world level 3 wakes its thugs at the start point, under the fade, as its objective is
// typed: they wait until it has gone, then fight.
TEST_F(FairStart, AnOpenWorldMissionsThugsWaitForItsObjective) {
  LevelSystemStatics::OpenWorld_Level_No = 3;
  Load(1);
  GameManager::Instance->Game_Mode = GameMode::OpenWorld;
  Frames(1);
  Find("Levels/Open3/Mission")->GetComponent<OpenWorldManager>()->StartPoint_Reached();
  GameObject& panel = *Find("Panels/ObjectivePanel");
  int frames = 0;
  while (!panel.ActiveInHierarchy() && frames++ < 60 * 5) Frames(1);
  ASSERT_TRUE(panel.ActiveInHierarchy());
  std::vector<EnemyAI*> fighters = FightersCloseBy(1.0f);
  ASSERT_EQ(fighters.size(), 3u);
  float full = HeroHealth().currentHealth;
  for (frames = 0; panel.ActiveInHierarchy() && frames < 60 * 20; ++frames) {
    Frames(1);
    for (EnemyAI* fighter : fighters) ASSERT_EQ(fighter->LastRow(), EnemyAI::Row::Patrol) << frames;
  }
  ASSERT_FALSE(panel.ActiveInHierarchy());
  EXPECT_GT(frames, 60 * 5);
  EXPECT_FLOAT_EQ(HeroHealth().currentHealth, full);
  RunFor(3);
  EXPECT_LT(HeroHealth().currentHealth, full);
}
