#include "progress/constants.h"

#include "platform/runtime.h"

void Constants::ResetForNewRun() {
  selectedLevel = 1;
  selectedMission = 1;
  selectedCharacter = 0;
  totalEnemies = 0;
  enemiesKilled = 0;
  isEscapeLevel = false;
  levelComplete = true;
}
namespace {
void ResetConstants() { Constants::ResetForNewRun(); }
}  // namespace
REGISTER_RUN_STATICS(ResetConstants);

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
