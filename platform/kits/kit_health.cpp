/*
 * Keeps an amount of health between zero and a maximum, tells listeners of changes and marks
 * death. Damage and healing share a guard: after death, or for an unusable amount, neither does
 * anything. Each component also enters itself in a run-wide list at creation, from which
 * FirstInScene takes the oldest one still usable.
 */
#include "platform/kits/kit_health.h"

#include <cmath>
#include <vector>

#include "platform/engine.h"

namespace {
constexpr std::string_view kTag = "KitHealth";

uint64_t createdSoFar = 0;  // kit health components created in this run
// Those created in this run, in creation order; destroyed ones read as empty and are swept out.
std::vector<Ref<KitHealth>> created;
void ResetCreationCount() {
  createdSoFar = 0;
  created.clear();
}
REGISTER_RUN_STATICS(ResetCreationCount);

// A negative amount would turn damage into healing and the reverse. Zero passes, so listeners hear
// of it though nothing changed.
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
  // Looked at again because a listener above may have dealt damage itself: from 10, a hit of 4
  // whose listener deals 6 more dies in the inner call, and onDead must not fire twice.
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

void KitHealth::OnCreate() {
  creationOrder_ = ++createdSoFar;
  created.emplace_back(this);
}

KitHealth* KitHealth::FirstInScene() {
  // Enemies ask on every shot: walk the created ones in order instead of every object.
  Runtime& runtime = Runtime::Get();
  KitHealth* first = nullptr;
  size_t gone = 0;
  for (const Ref<KitHealth>& ref : created) {
    KitHealth* health = ref.Get();
    if (!health) {
      ++gone;
      continue;
    }
    const GameObject& object = health->GetGameObject();
    if (health->IsDestroyPending() || object.IsDestroyPending()) continue;
    if (object.GetScene() != runtime.ActiveScene() && object.GetScene() != &runtime.KeptScene()) continue;
    first = health;
    break;
  }
  // Swept after the walk, since erasing inside the loop would invalidate it. Only empty entries
  // passed before the first match are counted: 16 are left, 17 trigger a sweep.
  if (gone > 16) std::erase_if(created, [](const Ref<KitHealth>& ref) { return !ref; });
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
