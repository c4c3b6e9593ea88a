// EnemyBadge: the enemies counter's badge, icon and text are shown only while the level has
// enemies to count, so a level without any (most open-world errands) shows no "Enemies: 0/0".
#pragma once

#include <vector>

#include "platform/engine.h"

class EnemyBadge : public Behaviour {
 public:
  std::vector<Ref<GameObject>> parts;  // shown while Constants.totalEnemies > 0, hidden otherwise

  void Update() override;
  static void Describe(ClassInfo<EnemyBadge>& c);
};
