// A weapon's trigger volume: it damages objects of its target tag through their health, skips ones
// without health, and only reports the cars it touches. And a character's hit effect.
#include "combat/weapon_damage.h"

#include "combat/health_controller.h"
#include "combat/on_takedamage.h"
#include "tests/support/runtime_fixture.h"

namespace {
// A weapon at the origin aimed at `targetTag`, and one object at x = 1 with `tag` and, when
// `withHealth`, 100 health.
std::string WeaponScene(const std::string& targetTag, const std::string& tag, bool withHealth) {
  // The fragment starts with a comma because it is appended right after the target's BoxCollider
  // in the components array; left empty, the array still closes as valid JSON.
  std::string health = withHealth ? R"(, {"type": "Animation", "controller": "controller:hero"},
      {"type": "HealthController", "power": 100, "healthBar": "Target"})"
                                  : "";
  // The target's box is centred on the surface of the weapon's sphere, 1 from the origin, so the
  // two overlap from the start and no test has to move anything to get a contact.
  return R"({"objects": [
    {"name": "Weapon", "tag": "Weapon", "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "SphereCollider", "isTrigger": true, "radius": 1},
      {"type": "WeaponDamage", "OtherTag": ")" +
         targetTag + R"(", "damage": 25}]},
    {"name": "Target", "tag": ")" +
         tag + R"(", "position": [1, 0, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "BoxCollider"})" +
         health + "]}]}";
}
}  // namespace

class Weapon : public RuntimeTest {};

TEST_F(Weapon, DamagesItsTargetTagOncePerContact) {
  LoadScene(WeaponScene("Enemy", "Enemy", true));
  Frames(10);
  // One hit takes 100 to 75. The overlap lasts through all ten frames, so damage on each frame
  // would show here as 50 or less.
  EXPECT_FLOAT_EQ(Get<HealthController>("Target")->power, 75);
  EXPECT_TRUE(Log::CapturedContains("Weapon has hit Enemy"));
}

TEST_F(Weapon, LeavesOtherTagsAndTargetsWithoutHealthAlone) {
  LoadScene(WeaponScene("Enemy", "Player", true));
  Frames(10);
  EXPECT_FLOAT_EQ(Get<HealthController>("Target")->power, 100);

  Restart();
  LoadScene(WeaponScene("Enemy", "Enemy", false));
  Frames(10);
  // The hit line proves the contact took place, so the search for errors below really covers a
  // target without health.
  EXPECT_TRUE(Log::CapturedContains("Weapon has hit Enemy"));
  for (const LogLine& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(Weapon, CarWithoutTrafficIsOnlyReported) {
  LoadScene(WeaponScene("Enemy", "Car", false));
  Frames(10);
  EXPECT_TRUE(Log::CapturedContains("Car hit"));
  // The assertion ends the test if the target is gone, before the next line dereferences it.
  ASSERT_NE(Find("Target"), nullptr);
  EXPECT_TRUE(Find("Target")->ActiveSelf());
}

class HitEffect : public RuntimeTest {};

TEST_F(HitEffect, OnDamageBurstsAtTheHeadAndSounds) {
  LoadScene(R"({"objects": [
    {"name": "Burst", "components": [{"type": "ParticleEffect", "playOnStart": false}]},
    {"name": "Fighter", "components": [
      {"type": "AudioSource", "clip": "sound:hit", "playOnStart": false},
      {"type": "OnTakedamage", "Effect": "Burst:ParticleEffect", "Head": "Fighter/Head", "HitSound": "Fighter:AudioSource"}],
     "children": [{"name": "Head", "position": [0, 1.7, 0]}]}]})");
  Get<OnTakedamage>("Fighter")->OnDamage();
  std::vector<ParticleEffect*> effects = Rt().FindObjectsOfType<ParticleEffect>();
  // The scene holds one effect, so the second was made by OnDamage. The size check also guards the
  // index below, which relies on the scene's own effect being listed first.
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[1]->GetTransform().Position(), (Vec3{0, 1.7, 0}));
  EXPECT_TRUE(Get<ParticleEffect>("Burst")->IsPlaying());
  EXPECT_EQ(Get<AudioSource>("Fighter")->PlayCount(), 1);
}
