// LevelCast: the level's cast as the level set-up holds it (the chosen hero and the player's car),
// for combat code that runs after the set-up and may not include it. The set-up implements it;
// readers find it with SceneLookup::FindBeside<LevelCast>.
#pragma once

class GameObject;

class LevelCast {
 public:
  // The hero of the "SelectedPlayer" index, or nullptr when that hero is gone (the monster form).
  virtual GameObject* SelectedHero() const = 0;
  virtual GameObject* PlayerCar() const = 0;

 protected:
  ~LevelCast() = default;
};
