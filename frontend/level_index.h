// LevelIndex: the mission menu's 40-level grid (ten buttons per mission, in mission order), usable
// up to the stored level counter ("currentLevel"), with the last usable one marked as current.
// Each button's child 0 is its current-level mark and child 1 its lock mark. A level button
// records the level and goes back to the loading scene.
#pragma once

#include <vector>

#include "platform/engine.h"

class LevelIndex : public Behaviour {
 public:
  std::vector<Ref<GameObject>> levels;  // all forty level buttons, mission by mission
  int levelsOpen = 0;                   // levels open, read at start

  // Reads "currentLevel" and shows the current-level mark of button `levelsOpen`.
  void Start() override;
  void Update() override;  // the first `levelsOpen` buttons usable, their locks hidden
  // Records `value` as the selected level and loads "LoadingScene".
  void LevelSelect(int value);

  static void Describe(ClassInfo<LevelIndex>& c);
};
