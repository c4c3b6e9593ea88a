#include "level/enemy_badge.h"

#include "progress/constants.h"

void EnemyBadge::Update() {
  // Checked every frame: the level set-up fills the count in after this object starts.
  const bool shown = Constants::totalEnemies > 0;
  for (const Ref<GameObject>& part : parts)
    if (part && part->ActiveSelf() != shown) part->SetActive(shown);
}

void EnemyBadge::Describe(ClassInfo<EnemyBadge>& c) {
  c.Inherit<Behaviour>().Field("parts", &EnemyBadge::parts);
}
REGISTER_CLASS(EnemyBadge);
