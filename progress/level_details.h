// LevelDetails: the per-level resource of the record-driven level set-up, found by the name
// "LevelDetails/Level" followed by the career level number. Its roster lists mark the spawn points.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "progress/roster_records.h"

class LevelDetails : public Behaviour {
 public:
  Ref<Transform> player;                        // hero start position and rotation
  std::vector<Ref<GangstersData>> gangsters;    // counted
  std::vector<Ref<EnemyData>> enemies;          // counted; one enemy is spawned at each
  std::vector<Ref<MonsterData>> monster;        // counted
  std::vector<Ref<AliensData>> aliens;          // counted
  std::vector<Ref<SuperHero>> hero;             // counted
  std::vector<Ref<FighterData>> fighter;        // counted
  std::vector<Ref<SuperVillanData>> Svillan;    // neither counted nor read
  float timer = 0;                              // not read
  int reward = 0;                               // not read
  Ref<Transform> finish;                        // where the scene's finish goes; may be empty
  std::vector<Ref<Transform>> cameraPositions;  // not read
  bool isEscapelevel = false;                   // not read
  std::vector<std::string> mainString;          // instruction texts for the level's instructions

  // Enemies the level counts: the lengths of enemies, gangsters, monster, aliens, hero and
  // fighter added up (Svillan is not counted).
  int EnemyCount() const;

  // "LevelDetails/Level" + `careerLevelNo` in decimal.
  static std::string ResourceName(int careerLevelNo);
  // The record of that career level: the resource's LevelDetails; nullptr when the resource is
  // missing or carries no LevelDetails (the runtime logs a missing resource).
  static LevelDetails* Find(int careerLevelNo);

  static void Describe(ClassInfo<LevelDetails>& c);
};
