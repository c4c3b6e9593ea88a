// Constants: the selection state that carries choices and level counters from one scene to the
// next within one run of the app. Every field takes its default at the start of a run; none is saved.
#pragma once

#include "platform/reflection.h"

class Constants {
 public:
  static inline int selectedLevel = 1;       // level chosen in the 40-level grid
  static inline int selectedMission = 1;     // mission chosen in the mission menu, 1 to 4
  static inline int selectedCharacter = 0;   // character chosen on a character card
  static inline int totalEnemies = 0;        // enemies the current level counts towards its goal
  static inline int enemiesKilled = 0;       // enemies killed in the current level
  static inline bool isEscapeLevel = false;  // escape-level flag (read by no running code)
  static inline bool levelComplete = true;   // the current level has ended; true before the first

  // Puts every field back to its default (the runtime calls it at the start of each run).
  static void ResetForNewRun();
  static void Describe(ClassInfo<Constants>& c);
};
