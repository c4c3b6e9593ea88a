// EnemyCounter: resets the kill count when its scene starts, counts kills reported by scene events,
// and reveals the task point on the first frame the kill count equals the level's enemy count.
#pragma once

#include "platform/engine.h"

class EnemyCounter : public Behaviour {
 public:
  bool isComplete = false;     // the task point has been revealed
  Ref<GameObject> Task_Point;  // revealed when all enemies are dead
  int EnemiesKilled = 0;       // not read

  void Start() override;
  void Update() override;
  void OnEnemykill();  // one more kill

  static void Describe(ClassInfo<EnemyCounter>& c);
};
