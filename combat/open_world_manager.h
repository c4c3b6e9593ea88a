// OpenWorldManager: the mission of an open-world level. Reaching the start point fades the screen,
// holds the car for 3 s, then wakes the mission's enemies and objectives and types the objective
// onto the screen; reaching the end point completes the level and loads the next one.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class OpenWorldManager : public Behaviour {
 public:
  Ref<GameObject> Start_Point;                    // the start point (with a minimap item)
  Ref<GameObject> End_point;                      // the end point (with a minimap item)
  std::vector<Ref<GameObject>> Enemy;             // hidden until the start
  std::vector<Ref<GameObject>> Level_Objectives;  // hidden until the start
  std::string Mission_Objective;                  // the sentence typed at the start
  Ref<Text> Objective_text;                       // where it is typed
  Ref<GameObject> Objective_Panel;                // the panel around the text

  void Start() override;  // releases the first car
  void StartPoint_Reached();
  void EndPoint_Reached();
  void Show_Objectives();  // types the objective again

  static void Describe(ClassInfo<OpenWorldManager>& c);

 private:
  Sequence MissionStart();
  Sequence ObjectiveSequence();
};
