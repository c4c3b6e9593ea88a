#include "platform/kits/kit_health.h"

#include <cmath>

#include "platform/engine.h"

namespace {
constexpr std::string_view kTag = "KitHealth";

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

KitHealth* KitHealth::FirstInScene() {
  Runtime& runtime = Runtime::Get();
  // Scene object lists are in creation order; a kit health is created with its object.
  auto firstIn = [](const Scene* scene) -> KitHealth* {
    if (!scene) return nullptr;
    for (const auto& object : scene->Objects()) {
      if (object->IsDestroyPending()) continue;
      if (KitHealth* health = object->GetComponent<KitHealth>()) return health;
    }
    return nullptr;
  };
  if (KitHealth* health = firstIn(runtime.ActiveScene())) return health;
  return firstIn(&runtime.KeptScene());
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
