// The scene's sky outside the career. In a career level the level controller has already picked
// the sky by the level number, and that choice stands. Elsewhere the open-world level names its
// sky (UseLevelSky, called by whoever sets the level up); without one, the mission chosen in the
// mission menu picks it: missions 1 to 4 give SkyBox1 to SkyBox4, any other keeps the scene's sky.
#pragma once

#include "platform/engine.h"
#include "platform/rendering.h"

class skyBoxRuntime : public Behaviour {
 public:
  MaterialAsset SkyBox1, SkyBox2, SkyBox3, SkyBox4;  // designer-set: day, dusk, night, overcast
  // The sky the open-world level names, 1 to 4 as the skies above; 0: none, the mission decides.
  int levelSky = 0;

  // The sky (1..4) that `mission` picks, or 0 for a number that picks none.
  static int SkyForMission(int mission);
  // The sky this scene shows now (1..4), or 0 to keep the scene's own, from the game mode, the
  // level's sky and the selected mission.
  int ChosenSky() const;
  // The open-world level's own sky, shown at once: 1 to 4; any other number clears the choice.
  void UseLevelSky(int sky);

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<skyBoxRuntime>& c);

 private:
  void Apply() const;
  bool settled_ = false;
};
