#include "combat/patrol_guard.h"

#include "combat/health_controller.h"
#include "combat/hero_hurt.h"
#include "combat/simple_enemy_ai_behavior.h"
#include "common/scene_lookup.h"
#include "platform/kits/world_probe.h"
#include "platform/physics.h"

namespace {
constexpr float kWalkingSpeed = 0.3f;  // m/s over the ground above which the walk clip plays
constexpr float kStrikeStep = 0.5f;    // the target may step this far out of reach mid-swing
}  // namespace

void PatrolGuard::Start() {
  if (GameObject* points = route.Get()) points->GetTransform().SetParent(nullptr);
  introLevel_ = SceneLookup::FindBeside<LevelIntro>(*this);
  intro_ = dynamic_cast<Behaviour*>(introLevel_);
  KeepTarget();
}

bool PatrolGuard::HoldsOff() const { return intro_ && introLevel_->IntroShowing(); }

void PatrolGuard::KeepTarget() {
  // While the level introduces itself the AI walks its round, blind.
  ai->heldToRound = HoldsOff();
  GameObject* current = ai->target.Get();
  if (current && current->ActiveInHierarchy()) return;
  Transform* followed = WorldProbe::FollowedTarget(nullptr, "Player");
  ai->target = followed ? &followed->GetGameObject() : nullptr;
}

bool PatrolGuard::TargetWithin(float distance) const {
  GameObject* quarry = ai->target.Get();
  return quarry && Distance(quarry->GetTransform().Position(), GetTransform().Position()) <= distance;
}

void PatrolGuard::Update() {
  HealthController* health = GetComponent<HealthController>();
  if (health && health->isDead) {
    if (!stopped_) {  // once; a knocked-down guard's AI is already off, its route still there
      stopped_ = true;
      ai->on = false;
      ai->StopAllSequences();
      animator->SetBool(move_, false);
      // The route goes now, not with the body: it is no longer below the guard.
      if (GameObject* points = route.Get(); points && !points->GetTransform().Parent()) Destroy(points);
    }
    return;
  }
  if (!GetUpAfterKnockdown()) return;
  KeepTarget();
  Vec3 velocity{};
  if (auto* body = GetComponent<CharacterController>()) velocity = body->Velocity();
  animator->SetBool(move_, Vec3{velocity.x, 0, velocity.z}.Length() > kWalkingSpeed);

  // Each tick of the AI's attack clock is one strike, while the target is in sight and in reach.
  float tick = ai->LastShotFired();
  if (tick == seenTick_) return;
  seenTick_ = tick;
  bool engaged = ai->PlayerHasBeenSeen() && !ai->TargetIsOutOfSight() && ai->EnemyCanAttack();
  if (engaged && TargetWithin(reach)) animator->SetTrigger("attack");
}

void PatrolGuard::GuardStrike(float /*a*/) {
  HealthController* health = GetComponent<HealthController>();
  if ((health && health->isDead) || HoldsOff() || !TargetWithin(reach + kStrikeStep)) return;
  HurtHero(strikeDamage, audioSource.Get());
}

void PatrolGuard::DamageEnemy(Vec3 /*point*/, Vec3 /*normal*/, int damage) {
  if (HealthController* health = GetComponent<HealthController>()) health->HealthDeduct(float(damage));
}

void PatrolGuard::KnockedDownByCar(float seconds) {
  HealthController* health = GetComponent<HealthController>();
  if ((health && health->isDead) || seconds <= 0) return;
  knocked_.Start(seconds);
  ai->on = false;
  animator->SetBool("knockedDown", true);
  animator->SetBool(move_, false);
}

bool PatrolGuard::GetUpAfterKnockdown() {
  if (!knocked_.Down()) return true;
  if (!knocked_.GetsUp(Time::DeltaTime())) return false;
  animator->SetBool("knockedDown", false);
  ai->on = true;
  return true;
}

void PatrolGuard::Describe(ClassInfo<PatrolGuard>& c) {
  c.Inherit<Behaviour>()
      .Field("ai", &PatrolGuard::ai)
      .Field("animator", &PatrolGuard::animator)
      .Field("audioSource", &PatrolGuard::audioSource)
      .Field("route", &PatrolGuard::route)
      .Field("strikeDamage", &PatrolGuard::strikeDamage)
      .Field("reach", &PatrolGuard::reach)
      .Op("GuardStrike", &PatrolGuard::GuardStrike);
}
REGISTER_CLASS(PatrolGuard);
