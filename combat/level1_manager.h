// Level1Manager: the mission of a career level. Reaching the start point fades the screen and,
// 3 s later, wakes the mission's enemies and objectives; the car keeps its brake on. Reaching the
// end point completes the level, which stays in the scene.
#pragma once

#include <vector>

#include "platform/engine.h"

class Level1Manager : public Behaviour {
 public:
  Ref<GameObject> Start_Point;                    // the start point (with a minimap item)
  Ref<GameObject> End_point;                      // the end point (with a minimap item)
  std::vector<Ref<GameObject>> Enemy;             // hidden until the start
  std::vector<Ref<GameObject>> Level_Objectives;  // hidden until the start

  void StartPoint_Reached();
  void EndPoint_Reached();

  static void Describe(ClassInfo<Level1Manager>& c);

 private:
  Sequence MissionStart();
};
