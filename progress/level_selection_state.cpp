/*
 * Registers both level numbers as statics, so reflection and code share one storage.
 */
#include "progress/level_selection_state.h"

#include "platform/runtime.h"

void LevelSystemStatics::Describe(ClassInfo<LevelSystemStatics>& c) {
  c.Static("Career_Level_No", &Career_Level_No).Static("OpenWorld_Level_No", &OpenWorld_Level_No);
}
REGISTER_CLASS(LevelSystemStatics);
