#include "combat/monster_player.h"

#include <algorithm>

#include "platform/kits/kit_health.h"
#include "platform/kits/world_probe.h"
#include "platform/rendering.h"

namespace {
constexpr float kCrushDamage = 50;  // per physics step of contact while airborne
constexpr float kBurstDelay = 1;
constexpr float kCrackDelay = 1;     // after the burst
constexpr float kCrackLift = 0.03f;  // over the street, so that it does not flicker into it
constexpr float kGroundSearch = 30;  // metres down from the monster's feet
}  // namespace

void MonsterPlayer::Update() {
  if (HeroMotor* motor = GetComponent<HeroMotor>(); motor && motor->IsGrounded()) stoodSinceShown_ = true;
}

void MonsterPlayer::OnTriggerStay(Collider& touching) {
  HeroMotor* motor = GetComponent<HeroMotor>();
  if (!motor || !Airborne(*motor)) return;
  StartSequence(StartCrack());
  GameObject& object = touching.GetGameObject();
  if (!object.CompareTag("Enemy")) return;
  if (KitHealth* health = object.GetComponent<KitHealth>())
    health->currentHealth = std::max(0.0f, health->currentHealth - kCrushDamage);  // kit health stays >= 0
}

Sequence MonsterPlayer::StartCrack() {
  co_await Wait(kBurstDelay);
  if (!Effect.Empty())
    ParticleEffect::PlayAt(Effect, GetTransform().Position(), Quat::FromEulerDegrees({90, 0, 0}));
  co_await Wait(kCrackDelay);
  if (AudioSource* thud = JumpSound.Get()) thud->Play();
  if (GameObject* crack = Crack.Get()) {
    // Under the monster on the ground: two seconds after a contact it may be in the air again.
    Vec3 at = GetTransform().Position();
    RaycastHit ground;
    if (WorldProbe::Raycast(at + Vec3::Up() * 0.5f, -Vec3::Up(), kGroundSearch, &GetGameObject(), ground))
      at = ground.point + Vec3::Up() * kCrackLift;
    crack->GetTransform().SetPosition(at);
    crack->SetActive(true);
  }
}

void MonsterPlayer::Describe(ClassInfo<MonsterPlayer>& c) {
  c.Inherit<Behaviour>()
      .Field("JumpAnim", &MonsterPlayer::JumpAnim)
      .Field("Effect", &MonsterPlayer::Effect)
      .Field("Once", &MonsterPlayer::Once)
      .Field("other", &MonsterPlayer::other)
      .Field("JumpSound", &MonsterPlayer::JumpSound)
      .Field("Crack", &MonsterPlayer::Crack);
}
REGISTER_CLASS(MonsterPlayer);
