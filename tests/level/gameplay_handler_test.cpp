// The level set-up during play: the monster-form switch, the objective, the level content switch,
// the safe place, enemy placement and the end-of-level bookkeeping.
#include <string>
#include <vector>

#include "platform/kits/kit_health.h"
#include "progress/constants.h"
#include "tests/level/gameplay_fixture.h"

// Load leaves the scene before its first frame, so a test can still change level records or
// objects and have the behaviours start with those values; Frames(1) then starts the level.
class LevelSetup : public GameplayScene {};

// Follows one hero through the switch to the monster, back again and in once more. The position is
// handed over each time, so each form must appear where the other one stood.
TEST_F(LevelSetup, MonsterSwitchHidesTheHeroAndBringsTheSameOneBack) {
  Load(1);
  Frames(1);
  GameObject* hero = Find("Hero0");
  // A place chosen by the test, so the monster can match it only by taking over the hero's
  // position.
  hero->GetTransform().SetPosition({3, 0, 4});
  // Hidden ones counted too: the hero's own effects (its muzzle flash) go out of play with it.
  size_t effects = Rt().FindObjectsOfType<ParticleEffect>(true).size();
  Level().ActiveNewMonster();
  EXPECT_EQ(Rt().FindObjectsOfType<ParticleEffect>(true).size(), effects + 1) << "the burst";
  EXPECT_FALSE(hero->ActiveSelf());
  EXPECT_TRUE(Shown("Monster"));
  EXPECT_EQ(Find("Monster")->GetScene(), Rt().ActiveScene()) << "not kept across loads";
  EXPECT_EQ(Find("Monster")->GetTransform().Position(), (Vec3{3, 0, 4}));
  EXPECT_FALSE(Shown("GameScreen/GameplayUI/Transform1"));
  EXPECT_FLOAT_EQ(Get<Slider>("GameScreen/GameplayUI/MonsterHealth")->Value(), 300);
  EXPECT_FALSE(Level().isActive);

  // Moved while the hero is hidden: the hero must come back at the monster's place, not at {3, 0,
  // 4} where it was left.
  Find("Monster")->GetTransform().SetPosition({-2, 0, 8});
  Level().ReverseMonster();
  Frames(1);
  // Compares pointers: the same object has to return, not a new one with the same name.
  EXPECT_EQ(Find("Hero0"), hero);
  EXPECT_TRUE(hero->ActiveSelf());
  EXPECT_EQ(hero->GetTransform().Position(), (Vec3{-2, 0, 8}));
  EXPECT_FALSE(Shown("Monster"));
  EXPECT_EQ(hero->GetScene(), Rt().ActiveScene());
  EXPECT_TRUE(Shown("GameScreen/GameplayUI/Transform1"));
  EXPECT_FALSE(Shown("GameScreen/GameplayUI/Transform2"));
  EXPECT_TRUE(Level().isActive);

  // And in again, in the same level.
  Level().ActiveNewMonster();
  EXPECT_TRUE(Shown("Monster"));
  EXPECT_FALSE(hero->ActiveSelf());
  EXPECT_EQ(Find("Monster")->GetTransform().Position(), (Vec3{-2, 0, 8}));
}

// The monster's attack is its jump: the hero's own attack buttons would strike with the hidden hero,
// where it was left, so they go while the monster is in play and come back as they were (the gun of
// a career level, not the fists).
TEST_F(LevelSetup, TheHerosAttackButtonsGoWithHimAndComeBackAsTheyWere) {
  const std::vector<std::string> attacks = {"PunchButton", "ShootButton", "KickButton", "SpecialButton"};
  // Reads the buttons in the order of `attacks`, so the first entry of each expected list is the
  // punch button and the second the shoot button.
  auto shown = [&] {
    std::vector<bool> out;
    for (const std::string& button : attacks) out.push_back(Shown("GameScreen/GameplayUI/" + button));
    return out;
  };
  Load(1);
  Frames(2);
  std::vector<bool> onFoot = shown();
  EXPECT_EQ(onFoot, (std::vector<bool>{false, true, true, true}));
  Level().ActiveNewMonster();
  Frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
  Level().ReverseMonster();
  Frames(1);
  // Compared with the state recorded before the switch, so a button that was hidden then, such as
  // the punch button, must stay hidden.
  EXPECT_EQ(shown(), onFoot);
}

// Whatever form the last run ended in, the next run of a level, and the menu, hold exactly the
// scene's own hero and monster form.
TEST_F(LevelSetup, RestartAndHomeAfterTheMonsterLeaveOneHeroAndOneMonster) {
  // Counts by name over all objects. After a restart the monster is expected once and yet not
  // shown, so the tally has to take in inactive objects.
  auto count = [&](const std::string& name) {
    int n = 0;
    for (GameObject* o : Rt().AllObjects()) n += o->Name() == name;
    return n;
  };
  struct Case {
    const char* what;
    bool switchBack;
    const char* scene;
  };
  const Case cases[] = {{"restart as the monster", false, "Gameplay"},
                        {"restart after switching back", true, "Gameplay"},
                        {"home as the monster", false, "MenuScene"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(1);
    Frames(1);
    Level().ActiveNewMonster();
    if (c.switchBack) Level().ReverseMonster();
    if (std::string(c.scene) == "Gameplay") {
      Hud().OnRestartPressed();
    } else {
      Hud().OnMenuPressed();
    }
    // RunUntilScene checks the name before running a frame, and a restart asks for the scene that
    // is already active. Without this frame it could return before the request had a chance to
    // act.
    Frames(1);
    RunUntilScene(c.scene);
    Frames(2);
    // RunUntilScene gives up silently after 600 frames, so arrival is checked here before anything
    // is counted.
    ASSERT_EQ(Rt().ActiveScene()->Name(), c.scene);
    int expected = std::string(c.scene) == "Gameplay" ? 1 : 0;
    EXPECT_EQ(count("Hero0"), expected);
    EXPECT_EQ(count("Monster"), expected);
    if (expected) {
      EXPECT_TRUE(Shown("Hero0"));
      EXPECT_FALSE(Shown("Monster"));
      EXPECT_TRUE(Level().isActive);
    }
  }
}

// Letters come every 0.05 s, and the finished text then stays for 5 s before the panel closes and
// the game screen is enabled again.
TEST_F(LevelSetup, ObjectiveIsTypedThenTheScreenReturns) {
  Load(1);
  std::string objective = Level().Career_GameLevel[0].Mission_Objective;
  Frames(1);
  Text& typed = *Get<Text>("Panels/ObjectivePanel/ObjectiveText");
  EXPECT_FALSE(Get<Canvas>("GameScreen")->Enabled());
  EXPECT_TRUE(Shown("Panels/ObjectivePanel"));
  // 0.21 s falls between the fourth letter at 0.20 and the fifth at 0.25, so a small timing error
  // does not change the count.
  RunFor(0.05 * 4 + 0.01);
  EXPECT_EQ(typed.text, objective.substr(0, 4));
  RunFor(0.05 * double(objective.size()));
  EXPECT_EQ(typed.text, objective);
  // The previous run ended about 0.21 s after the last letter, so this reaches 4.81 s of the hold
  // and the next 0.4 s reaches 5.21 s, one on each side of the 5 s limit.
  RunFor(4.6);
  EXPECT_TRUE(Shown("Panels/ObjectivePanel"));
  RunFor(0.4);
  EXPECT_FALSE(Shown("Panels/ObjectivePanel"));
  EXPECT_TRUE(Get<Canvas>("GameScreen")->Enabled());
}

// With nothing to type, the hold begins at once: the panel is still up at 4.9 s and gone at 5.1 s.
// The record and the old text are set before the first frame, when the objective starts.
TEST_F(LevelSetup, EmptyObjectiveShowsThePreviousTextForFiveSeconds) {
  Load(1);
  Level().Career_GameLevel[0].Mission_Objective = "";
  Get<Text>("Panels/ObjectivePanel/ObjectiveText")->text = "earlier";
  Frames(1);
  RunFor(4.9);
  EXPECT_TRUE(Shown("Panels/ObjectivePanel"));
  EXPECT_EQ(Get<Text>("Panels/ObjectivePanel/ObjectiveText")->text, "earlier");
  RunFor(0.2);
  EXPECT_FALSE(Shown("Panels/ObjectivePanel"));
}

TEST_F(LevelSetup, RecordWithoutContentLeavesEveryLevelAsItIs) {
  Load(1);
  Level().Career_GameLevel[0].Level_Object = nullptr;
  // Switched on by hand as a witness: a set-up that went on to switch the level contents would
  // turn it off.
  Find("Levels/Career2")->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Log::CapturedContains("Drag Your Level Object You Want to Activate"));
  EXPECT_TRUE(Shown("Levels/Career2"));
  EXPECT_FALSE(Shown("Levels/Career1"));
}

TEST_F(LevelSetup, SafePlaceShowsOnlyAfterTheLastKill) {
  Load(1);
  Frames(1);
  Level().ActiveSafePlace();
  EXPECT_FALSE(Shown("SafePlaceMarker"));
  EXPECT_FALSE(Shown("Panels/HomeTextPanel"));
  // Sets the kill counter directly instead of fighting. The number is tied to how many enemies
  // career level 1 has, so the two must change together.
  Constants::enemiesKilled = 3;
  Level().ActiveSafePlace();
  EXPECT_TRUE(Shown("SafePlaceMarker"));
  EXPECT_EQ(Find("SafePlaceMarker")->GetTransform().Position(),
            Find("Levels/Career1/SafePlace")->GetTransform().Position());
  EXPECT_TRUE(Shown("Panels/HomeTextPanel"));
  // No frame runs between the call and this point, so the time counts from the call: the text is
  // still up at 3.9 s and gone at 4.1 s.
  RunFor(3.9);
  EXPECT_TRUE(Shown("Panels/HomeTextPanel"));
  RunFor(0.2);
  EXPECT_FALSE(Shown("Panels/HomeTextPanel"));
}

TEST_F(LevelSetup, ActiveEnemyPlacesAndCopiesEachEnemy) {
  Load(1);
  Frames(1);
  // Moved well off its point first; otherwise the enemy could already be standing there and the
  // check would prove nothing.
  Find("Levels/Career1/Enemy2")->GetTransform().SetPosition({50, 0, 50});
  Level().ActiveEnemy();
  Vec3 point = Find("Levels/Career1/EnemyPoint2")->GetTransform().Position();
  EXPECT_EQ(Find("Levels/Career1/Enemy2")->GetTransform().Position(), point);
  int atPoint = 0;
  // Adds one for each tagged enemy exactly on the point. Exact comparison works because the
  // positions are set from the point and no frame runs in between to move anyone.
  for (GameObject* enemy : Rt().FindAllWithTag("Enemy")) atPoint += enemy->GetTransform().Position() == point;
  EXPECT_EQ(atPoint, 2) << "the enemy and its copy";
}

TEST_F(LevelSetup, EndMarksTheLevelAndAddsTheBonus) {
  Load(1);
  Frames(1);
  // Both amounts are set after the first frame, with the level already started, so the sum is
  // known: 30 + 100 = 130.
  Hud().reward = 30;
  Hud().levelReward = 100;
  Level().End();
  EXPECT_TRUE(Constants::levelComplete);
  EXPECT_EQ(Hud().reward, 130);
  EXPECT_TRUE(Hud().isLevelEnd);
}
