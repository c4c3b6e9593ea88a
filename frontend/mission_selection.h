// MissionSelection: the mission menu's mission buttons, usable up to the stored mission counter
// ("currentMission"); each button's child 0 is its lock mark. The buttons themselves call
// Menu.OnMissionPressed.
#pragma once

#include <vector>

#include "platform/engine.h"

class MissionSelection : public Behaviour {
 public:
  int MissionOpen = 0;                         // missions open, read at creation
  std::vector<Ref<GameObject>> levelsContent;  // the mission buttons, in mission order

  void OnCreate() override;  // reads "currentMission"
  void Update() override;    // the first `MissionOpen` buttons usable, their locks hidden

  static void Describe(ClassInfo<MissionSelection>& c);
};
