// The level numbers of both series, chosen in the menu and read by the gameplay scene. They belong
// to the menu's level system; the LevelSystem behaviour inherits them from here so that the level
// code can read them without depending on the front end.
#pragma once

#include "platform/per_run.h"
#include "platform/reflection.h"

class LevelSystemStatics {
  struct Values {
    int Career_Level_No = 1;
    int OpenWorld_Level_No = 1;
  };
  static inline PerRunValues<Values> values_;

 public:
  static inline int& Career_Level_No =
      values_.Career_Level_No;  // career level being played or chosen, 1-based
  static inline int& OpenWorld_Level_No =
      values_.OpenWorld_Level_No;  // open-world level being played, 1-based

  // Describes the two statics; LevelSystem takes them over with Inherit<LevelSystemStatics>().
  static void Describe(ClassInfo<LevelSystemStatics>& c);
};
