#include "level/enemy_counter.h"

#include "progress/constants.h"

void EnemyCounter::Start() { Constants::enemiesKilled = 0; }

void EnemyCounter::Update() {
  // Only an exact match reveals it: a count that jumps past the total within one frame does not.
  if (Constants::totalEnemies == Constants::enemiesKilled && !isComplete) {
    Task_Point->SetActive(true);
    isComplete = true;
  }
}

void EnemyCounter::OnEnemykill() { Constants::enemiesKilled += 1; }

void EnemyCounter::Describe(ClassInfo<EnemyCounter>& c) {
  c.Inherit<Behaviour>()
      .Field("isComplete", &EnemyCounter::isComplete)
      .Field("Task_Point", &EnemyCounter::Task_Point)
      .Field("EnemiesKilled", &EnemyCounter::EnemiesKilled)
      .Op("OnEnemykill", &EnemyCounter::OnEnemykill);
}
REGISTER_CLASS(EnemyCounter);
