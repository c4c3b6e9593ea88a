// Level: the placement record of one level in the gameplay scene's level lists (element k of a
// list is level number k+1). Designer data; nothing here has behaviour beyond counting.
#pragma once

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/ref.h"

struct Level {
  Ref<GameObject> Level_Object;          // root of the level's own content; may be empty
  int Timer = 0;                         // countdown length in seconds
  Ref<Transform> PlayerPos;              // hero start position and rotation
  Ref<Transform> PlayerCarPos;           // player's car start position and rotation
  std::vector<Ref<Transform>> EnemyPos;  // placement point of Enemy[i] at index i
  std::vector<Ref<GameObject>> Enemy;    // the level's enemies; their number is the enemy count
  Ref<Transform> SafePlace;       // where the safe-place marker shows after the last kill; may be empty
  std::string Mission_Objective;  // objective typed onto the screen at level start
  int Sky = 0;  // open-world levels: the sky shown (1 day, 2 dusk, 3 night, 4 overcast); 0 none of its own
  bool Traffic = true;  // open-world levels: whether traffic drives the city's streets
  // Career levels: a fighter placed farther than this many metres from the hero's start knows where
  // he is and comes for him once the objective has gone, so a gang spread over the city finds the
  // player instead of waiting unseen; 0: every fighter waits until the hero comes near.
  float HuntBeyond = 0;

  // The number of enemies the level counts towards its goal (0 for an empty list).
  int EnemyCount() const { return static_cast<int>(Enemy.size()); }

  static void Describe(ClassInfo<Level>& c);
};
