/*
 * Publishes the selection state and level counters to reflection as statics, so a lookup by name
 * reaches the same per-run storage the code uses.
 */
#include "progress/constants.h"

#include "platform/runtime.h"

void Constants::Describe(ClassInfo<Constants>& c) {
  c.Static("selectedLevel", &selectedLevel)
      .Static("selectedMission", &selectedMission)
      .Static("selectedCharacter", &selectedCharacter)
      .Static("totalEnemies", &totalEnemies)
      .Static("enemiesKilled", &enemiesKilled)
      .Static("isEscapeLevel", &isEscapeLevel)
      .Static("levelComplete", &levelComplete);
}
REGISTER_CLASS(Constants);
