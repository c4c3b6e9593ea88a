// LevelFlow: what combat's world objects (mission points, pursuers, task points) ask of the level
// they run in. The level controller implements it, so combat code moves the level on without
// knowing the level's classes; find it with SceneLookup::FindBeside<LevelFlow>.
#pragma once

class LevelFlow {
 public:
  // Ends the level as won: the reward, the series' progress and the save file.
  virtual void CompleteLevel() = 0;
  // Starts the scene's full-screen fade (in, hold, out: 7 s).
  virtual void FadeScreen() = 0;
  // Covers the screen with the loading panel while the next scene loads.
  virtual void ShowLoadingPanel() = 0;

 protected:
  ~LevelFlow() = default;
};
