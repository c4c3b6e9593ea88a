/*
 * Sets the road material once at start by the career level's block of ten; outside the career the
 * renderer keeps its own.
 */
#include "combat/runtime_road_mat.h"

#include "common/scene_lookup.h"
#include "progress/level_selection_state.h"

int RuntimeRoadMat::RoadForLevel(int level) {
  if (level < 1 || level > 40) return 0;
  // Integer division: level 10 gives 9 / 10 + 1 = 1, level 11 gives 10 / 10 + 1 = 2.
  return (level - 1) / 10 + 1;
}

void RuntimeRoadMat::Start() {
  int road = RoadForLevel(LevelSystemStatics::Career_Level_No);
  if (road == 0) return;
  const MaterialAsset* roads[] = {&Road1, &Road2, &Road3, &Road4};
  SceneLookup::Required(GetComponent<MeshRenderer>()).SetMaterial(*roads[road - 1]);
}

void RuntimeRoadMat::Describe(ClassInfo<RuntimeRoadMat>& c) {
  c.Inherit<Behaviour>()
      .Field("Road1", &RuntimeRoadMat::Road1)
      .Field("Road2", &RuntimeRoadMat::Road2)
      .Field("Road3", &RuntimeRoadMat::Road3)
      .Field("Road4", &RuntimeRoadMat::Road4);
}
REGISTER_CLASS(RuntimeRoadMat);
