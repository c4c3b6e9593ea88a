/*
 * Registers the record's fields under their own names. The level survey reads Enemy, PlayerPos and
 * Level_Object from scene data by the same strings, so a rename must reach both.
 */
#include "progress/level.h"

void Level::Describe(ClassInfo<Level>& c) {
  c.Field("Level_Object", &Level::Level_Object)
      .Field("Timer", &Level::Timer)
      .Field("PlayerPos", &Level::PlayerPos)
      .Field("PlayerCarPos", &Level::PlayerCarPos)
      .Field("EnemyPos", &Level::EnemyPos)
      .Field("Enemy", &Level::Enemy)
      .Field("SafePlace", &Level::SafePlace)
      .Field("Mission_Objective", &Level::Mission_Objective)
      .Field("Sky", &Level::Sky)
      .Field("Traffic", &Level::Traffic)
      .Field("HuntBeyond", &Level::HuntBeyond);
}
