// The level numbers of both series, chosen in the menu and read by the gameplay scene. They belong
// to the menu's level system; the LevelSystem behaviour inherits them from here so that the level
// code can read them without depending on the front end.
#pragma once

#include "platform/reflection.h"

class LevelSystemStatics {
 public:
  static inline int Career_Level_No = 1;     // career level being played or chosen, 1-based
  static inline int OpenWorld_Level_No = 1;  // open-world level being played, 1-based

  // Both back to 1 (the runtime calls it at the start of each run).
  static void ResetForNewRun();
  // Describes the two statics; LevelSystem takes them over with Inherit<LevelSystemStatics>().
  static void Describe(ClassInfo<LevelSystemStatics>& c);
};
