// Constants: the selection state that carries choices and level counters from one scene to the
// next within one run of the app. Every field takes its default at the start of a run; none is saved.
#pragma once

#include "platform/per_run.h"
#include "platform/reflection.h"

class Constants {
  // The defaults, written once; every run starts from a fresh copy.
  struct Values {
    int selectedLevel = 1;
    int selectedMission = 1;
    int selectedCharacter = 0;
    int totalEnemies = 0;
    int enemiesKilled = 0;
    bool isEscapeLevel = false;
    bool levelComplete = true;
  };
  static inline PerRunValues<Values> values_;

 public:
  static inline int& selectedLevel = values_.selectedLevel;      // level chosen in the 40-level grid
  static inline int& selectedMission = values_.selectedMission;  // mission chosen in the mission menu, 1 to 4
  static inline int& selectedCharacter = values_.selectedCharacter;  // character chosen on a character card
  static inline int& totalEnemies =
      values_.totalEnemies;  // enemies the current level counts towards its goal
  static inline int& enemiesKilled = values_.enemiesKilled;   // enemies killed in the current level
  static inline bool& isEscapeLevel = values_.isEscapeLevel;  // escape-level flag (read by no running code)
  static inline bool& levelComplete =
      values_.levelComplete;  // the current level has ended; true before the first

  static void Describe(ClassInfo<Constants>& c);
};
