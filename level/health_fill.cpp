/*
 * Each frame, after updates, recomputes the bar's fill from the health component and keeps nothing
 * between frames.
 */
#include "level/health_fill.h"

#include <algorithm>

void HealthFill::AfterUpdate() {
  Image* bar = fill.Get();
  if (!bar) return;
  const KitHealth* source = health.Get();
  // A zero maximum is never divided by.
  float share = source && source->maxHealth > 0 ? source->currentHealth / source->maxHealth : 0;
  bar->SetFillAmount(std::clamp(share, 0.0f, 1.0f));
}

void HealthFill::Describe(ClassInfo<HealthFill>& c) {
  c.Inherit<Behaviour>().Field("health", &HealthFill::health).Field("fill", &HealthFill::fill);
}
REGISTER_CLASS(HealthFill);
