#include "combat/health_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/enemy_ai.h"
#include "combat/health_reports.h"
#include "common/scene_lookup.h"
#include "platform/kits/kit_health.h"
#include "platform/kits/minimap.h"
#include "platform/navigation.h"
#include "platform/ui.h"
#include "progress/constants.h"
#include "progress/game_dataa.h"

namespace {
constexpr float kHitLatchSeconds = 1.0f;
constexpr float kDeathToFailSeconds = 3.0f;
constexpr float kDeathToCountSeconds = 5.0f;  // the death plays out before the kill counts
// The bar's other two axes: the bar art is drawn for this scale.
constexpr float kBarDepthScale = 1.0098f;
}  // namespace

void HealthController::Start() {
  hud = dynamic_cast<Behaviour*>(SceneLookup::FindBeside<HealthReports>(*this));
  anim = GetComponent<Animation>();
  total_power = power;
}

HealthReports& HealthController::Hud() {
  auto* listener = dynamic_cast<HealthReports*>(hud.Get());
  if (!listener) {
    listener = SceneLookup::FindIn<HealthReports>(Runtime::Get().ActiveScene());
    hud = dynamic_cast<Behaviour*>(listener);
  }
  return SceneLookup::Required(listener);
}

KitHealth* HealthController::Kit() {
  if (KitHealth* kit = kit_.Get(); kit && !kit->IsDestroyPending()) return kit;
  if (kitLookedUpAt_ != GetGameObject().ComponentsVersion()) {
    kit_ = GetComponent<KitHealth>();
    kitLookedUpAt_ = GetGameObject().ComponentsVersion();
  }
  KitHealth* kit = kit_.Get();
  return kit && !kit->IsDestroyPending() ? kit : nullptr;
}

void HealthController::Update() {
  KitHealth* kit = Kit();
  if (!kit) return;
  // The hero's bar follows the kit's own health changes (enemy shots, the monster's hits), not
  // just the deductions made here.
  if (isPlayer && seenKitHealth_ >= 0 && kit->currentHealth != seenKitHealth_)
    Hud().HeroHealthChanged(kit->currentHealth);
  seenKitHealth_ = kit->currentHealth;
  bool changed = power != kit->currentHealth;
  power = kit->currentHealth;
  if (changed && !isPlayer && !isDead) ShowBar();
  // An enemy whose kit health ran out (the monster's crush) dies as from a blow.
  if (!isPlayer && !isDead && power <= 0) Die();
}

void HealthController::HealthDeduct(float damage) {
  if (!isHit) return;
  if (!std::isfinite(damage)) {
    Log::Error("HealthController", DebugName() + ": refused damage that is not a number");
    return;
  }
  power = power - damage > 0 ? power - damage : 0;
  // An enemy that also carries kit health takes the blow there too, or the next frame's mirror
  // would give it back.
  if (KitHealth* kit = Kit(); kit && !isPlayer) {
    kit->currentHealth = power;
    seenKitHealth_ = power;
  }

  if (isPlayer) {
    Hud().HeroHealthChanged(power);
  } else {
    ShowBar();
  }

  isHit = false;
  anim->SetBool("isGettingHit", true);
  CallLater("DisableIsHit", kHitLatchSeconds);
  onDamage.Invoke();
  if (power > 0 || isDead) return;
  Die();
}

void HealthController::ShowBar() {
  GameObject* fill = healthBarFill ? healthBarFill.Get() : healthBar.Get();
  if (isPlayer || !fill) return;
  // Full health of 0 (a designer slip) shows an empty bar rather than a scale of infinity.
  float fraction = total_power > 0 ? power / total_power : 0;
  if (const auto* fighter = GetComponent<EnemyAI>()) fraction = std::min(fraction, fighter->HealthFraction());
  if (Image* bar = fill->GetComponent<Image>())
    bar->SetFillAmount(fraction);
  else
    fill->GetTransform().SetLocalScale({fraction, kBarDepthScale, kBarDepthScale});
}

void HealthController::Die() {
  isDead = true;
  anim->SetBool("isDead", true);
  if (auto* item = GetComponent<MinimapItem>()) item->RemoveIcon();  // off the map this frame
  if (auto* fighter = GetComponent<EnemyAI>()) {
    GameDataa::SetRewardCoin(GameDataa::GetRewardCoin() + reward);
    Hud().RewardBalanceChanged(GameDataa::GetRewardCoin());
    fighter->SetEnabled(false);
  }
  if (NavAgent* agent = GetComponent<NavAgent>()) agent->Stop();
  deathSound->Play();
  if (isPlayer && !Constants::levelComplete) {
    Constants::levelComplete = true;
    StartSequence(PlayerGap());
    return;
  }
  Hud().EnemyRewardEarned(reward);
  healthBar->SetActive(false);
  // Whatever struck the last blow, a dead enemy counts toward the level once its death has played.
  if (GetGameObject().CompareTag("Enemy")) StartSequence(CountAndRemove());
}

bool HealthController::CountKill() {
  if (killCounted) return false;
  killCounted = true;
  Constants::enemiesKilled += 1;
  return true;
}

Sequence HealthController::CountAndRemove() {
  co_await Wait(kDeathToCountSeconds);
  CountKill();
  Destroy(&GetGameObject());
}

void HealthController::DisableIsHit() {
  anim->SetBool("isGettingHit", false);
  isHit = true;
}

Sequence HealthController::PlayerGap() {
  Hud().HeroDown();
  co_await Wait(kDeathToFailSeconds);
  Hud().HeroDeathOver();
}

void HealthController::Describe(ClassInfo<HealthController>& c) {
  c.Inherit<Behaviour>()
      .Field("playerMouth", &HealthController::playerMouth)
      .Field("power", &HealthController::power)
      .Field("total_power", &HealthController::total_power)
      .Field("healthBar", &HealthController::healthBar)
      .Field("healthBarFill", &HealthController::healthBarFill)
      .Field("reward", &HealthController::reward)
      .Field("isHit", &HealthController::isHit)
      .Field("isPlayer", &HealthController::isPlayer)
      .Field("isDead", &HealthController::isDead)
      .Field("hud", &HealthController::hud)
      .Field("deathSound", &HealthController::deathSound)
      .Field("powerUpSound", &HealthController::powerUpSound)
      .Field("anim", &HealthController::anim)
      .Field("onDamage", &HealthController::onDamage)
      .Field("killCounted", &HealthController::killCounted)
      .Op("CountKill", &HealthController::CountKill)
      .Op("HealthDeduct", &HealthController::HealthDeduct)
      .Op("DisableIsHit", &HealthController::DisableIsHit);
}
REGISTER_CLASS(HealthController);
