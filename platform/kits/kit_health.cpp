#include "platform/kits/kit_health.h"

#include <cmath>

#include "platform/engine.h"

namespace {
constexpr std::string_view kTag = "KitHealth";

uint64_t createdSoFar = 0;  // kit health components created in this run
void ResetCreationCount() { createdSoFar = 0; }
REGISTER_RUN_STATICS(ResetCreationCount);

bool IsUsableAmount(float amount, const KitHealth& health) {
  if (std::isfinite(amount) && amount >= 0) return true;
  Log::Error(kTag, health.DebugName() + ": refused a health change of " + std::to_string(amount));
  return false;
}
}  // namespace

void KitHealth::TakeDamage(float amount) {
  if (isDead || !IsUsableAmount(amount, *this)) return;
  currentHealth = Clamp(currentHealth - amount, 0.0f, maxHealth);
  onHealthChanged.Invoke();
  if (currentHealth <= 0 && !isDead) {
    isDead = true;
    onDead.Invoke();
  }
}

void KitHealth::AddHealth(float amount) {
  if (isDead || !IsUsableAmount(amount, *this)) return;
  currentHealth = Clamp(currentHealth + amount, 0.0f, maxHealth);
  onHealthChanged.Invoke();
}

void KitHealth::OnCreate() { creationOrder_ = ++createdSoFar; }

KitHealth* KitHealth::FirstInScene() {
  KitHealth* first = nullptr;
  for (GameObject* object : Runtime::Get().AllObjects()) {
    if (object->IsDestroyPending()) continue;
    for (KitHealth* health : object->GetComponents<KitHealth>())
      if (health->creationOrder_ != 0 && (!first || health->creationOrder_ < first->creationOrder_))
        first = health;
  }
  return first;
}

void KitHealth::Describe(ClassInfo<KitHealth>& c) {
  c.Inherit<Behaviour>()
      .Field("maxHealth", &KitHealth::maxHealth)
      .Field("currentHealth", &KitHealth::currentHealth)
      .Field("isDead", &KitHealth::isDead)
      .Field("onHealthChanged", &KitHealth::onHealthChanged)
      .Field("onDead", &KitHealth::onDead)
      .Op("TakeDamage", &KitHealth::TakeDamage)
      .Op("AddHealth", &KitHealth::AddHealth);
}
REGISTER_CLASS(KitHealth);
