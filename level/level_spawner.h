// LevelSpawner: the record-driven way to populate a gameplay scene. At creation it loads the
// LevelDetails resource of the current career level, places the chosen hero, creates one enemy per
// enemy spawn point with that point's health, places the finish, sets the enemy count and hands
// the instruction texts to the scene's instructions.
#pragma once

#include <vector>

#include "platform/engine.h"

class GameSystem;
class instructions;
class LevelDetails;

class LevelSpawner : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Player;  // one hero per "SelectedPlayer" index
  TemplateAsset Enemy;                  // created at each enemy spawn point; carries a HealthController
  Ref<GameSystem> hud;                  // found at creation: the scene's level controller
  Ref<GameObject> finish;
  Ref<instructions> ins;

  void OnCreate() override;
  void Spawning();

  static void Describe(ClassInfo<LevelSpawner>& c);

 private:
  Ref<LevelDetails> levelDef;
};
