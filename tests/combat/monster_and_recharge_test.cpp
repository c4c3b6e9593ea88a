// The monster's ground pound (enemies crushed only while it is airborne, a crack after each
// contact) and the special attack's recharge cover.
#include "combat/monster_player.h"
#include "combat/special_attack_loading.h"
#include "level/game_system.h"
#include "platform/kits/hero_motor.h"
#include "platform/kits/kit_health.h"
#include "platform/ui.h"
#include "tests/support/runtime_fixture.h"

namespace {
// The monster standing on the ground, an enemy and a wall beside it, and the crack decal.
constexpr const char* kMonsterScene = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
    {"name": "Monster", "components": [
      {"type": "CharacterController", "radius": 0.8, "height": 3.2, "center": [0, 1.6, 0]},
      {"type": "HeroMotor", "jumpHeight": 2.5},
      {"type": "MonsterPlayer", "JumpSound": "Monster:AudioSource", "Crack": "Crack"},
      {"type": "AudioSource", "playOnStart": false, "clip": "sound:thud"}]},
    {"name": "Enemy", "tag": "Enemy", "position": [30, 0, 0], "components": [
      {"type": "KitHealth", "maxHealth": 200, "currentHealth": 200},
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]},
    {"name": "Wall", "position": [-30, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 1]}]},
    {"name": "Crack", "active": false}]})";
}  // namespace

class GroundPound : public RuntimeTest {};

// Each row loads the scene afresh. The contacts are made by hand: enemy and wall stand 30 units
// off on either side, out of the monster's reach, so three calls mean three contacts.
TEST_F(GroundPound, CrushesOnlyWhileAirborneAndCracksTheGroundAfterEachContact) {
  struct Case {
    const char* what;
    int settleFrames;  // before the contacts
    bool jump;         // then jumps, and the contacts come three frames into the rise
    const char* touched;
    // The enemy's health after the contacts. Each one in the air costs 50, so three leave 200 - 3
    // * 50 = 50; the wall row reads the enemy too and must find all 200.
    float health;
    // Decides two checks: whether the decal shows by 2.2 s, and whether three thuds were played or
    // none. An airborne contact with the wall cracks the ground too, though it hurts nobody.
    bool crack;
  };
  const Case cases[] = {{"airborne on an enemy for three steps", 10, true, "Enemy", 50, true},
                        {"standing on the ground", 10, false, "Enemy", 200, false},
                        {"just shown, before the kit has seen it land", 0, false, "Enemy", 200, false},
                        {"airborne on a wall", 10, true, "Wall", 200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadScene(kMonsterScene);
    Frames(c.settleFrames);
    if (c.jump) {
      Get<HeroMotor>("Monster")->Jump();
      Frames(3);
      // Stops the test if the jump has not left the ground, since the contacts would then repeat
      // the standing row.
      ASSERT_FALSE(Get<HeroMotor>("Monster")->IsGrounded());
    }
    auto& pound = *Get<MonsterPlayer>("Monster");
    Collider& touched = *Find(c.touched)->GetComponent<Collider>();
    for (int step = 0; step < 3; ++step) pound.OnTriggerStay(touched);
    // Read before another frame runs, so the damage has to be done within OnTriggerStay itself.
    EXPECT_FLOAT_EQ(Get<KitHealth>("Enemy")->currentHealth, c.health);
    RunFor(1.5);
    EXPECT_FALSE(Find("Crack")->ActiveSelf()) << "not before two seconds";
    RunFor(0.7);
    EXPECT_EQ(Find("Crack")->ActiveSelf(), c.crack);
    EXPECT_EQ(Get<AudioSource>("Monster")->PlayCount(), c.crack ? 3 : 0) << "one thud per contact";
  }
}

namespace {
constexpr const char* kRechargeScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "GameSystem", "enabled": false}]},
  {"name": "Screen", "components": [{"type": "Canvas"}], "children": [
    {"name": "Cover", "components": [{"type": "Image", "fillAmount": 0.5}]}]},
  {"name": "Display", "components": [{"type": "SpecialAttackLoading", "loadingCover": "Screen/Cover:Image"}]}]})";
}  // namespace

class RechargeDisplay : public RuntimeTest {};

TEST_F(RechargeDisplay, APressShowsAFullCoverThatDrainsOverAThousandFrames) {
  LoadScene(kRechargeScene);
  Frames(1);
  Image& cover = *Get<Image>("Screen/Cover");
  Get<GameSystem>("Level")->specialAttackPressed = true;
  // This one frame takes the press and fills the cover, but must not start the drain: a single
  // step of 0.001 would already fail the check for 1.
  Frames(1);
  EXPECT_TRUE(cover.GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(cover.FillAmount(), 1) << "a press while half drained shows it full";
  // The flag has to be cleared along with the refill, so that one press does not count again in
  // later frames.
  EXPECT_FALSE(Get<GameSystem>("Level")->specialAttackPressed);
  // 500 steps of about 0.001 take the cover from 1 to 0.5; the tolerance of 0.002 is two steps
  // either way.
  Frames(500);
  EXPECT_NEAR(cover.FillAmount(), 0.5f, 0.002f);
  EXPECT_TRUE(cover.GetGameObject().ActiveSelf());
  Frames(505);  // a few frames' slack for the rounding of a thousand small steps
  EXPECT_FALSE(cover.GetGameObject().ActiveSelf()) << "drained after about 1000 frames";
}
