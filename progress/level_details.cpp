/*
 * Finds the resource that describes a career level and totals the enemies it lists. Find builds
 * the name through ResourceName, so both always agree on it, and its callers must handle a null
 * result.
 */
#include "progress/level_details.h"

#include "platform/runtime.h"

int LevelDetails::EnemyCount() const {
  // Adds list lengths, so an empty reference counts too: four enemies and two gangsters, with the
  // other lists empty, give 6.
  size_t count =
      enemies.size() + gangsters.size() + monster.size() + aliens.size() + hero.size() + fighter.size();
  return static_cast<int>(count);
}

std::string LevelDetails::ResourceName(int careerLevelNo) {
  // The number is not padded: level 7 gives "LevelDetails/Level7", and the resource must be named
  // exactly so.
  return "LevelDetails/Level" + std::to_string(careerLevelNo);
}

LevelDetails* LevelDetails::Find(int careerLevelNo) {
  // The resource may be null, so it is tested before its component is asked for.
  GameObject* resource = Runtime::Get().LoadResource(ResourceName(careerLevelNo));
  return resource != nullptr ? resource->GetComponent<LevelDetails>() : nullptr;
}

void LevelDetails::Describe(ClassInfo<LevelDetails>& c) {
  c.Inherit<Behaviour>()
      .Field("player", &LevelDetails::player)
      .Field("gangsters", &LevelDetails::gangsters)
      .Field("enemies", &LevelDetails::enemies)
      .Field("monster", &LevelDetails::monster)
      .Field("aliens", &LevelDetails::aliens)
      .Field("hero", &LevelDetails::hero)
      .Field("fighter", &LevelDetails::fighter)
      .Field("Svillan", &LevelDetails::Svillan)
      .Field("timer", &LevelDetails::timer)
      .Field("reward", &LevelDetails::reward)
      .Field("finish", &LevelDetails::finish)
      .Field("cameraPositions", &LevelDetails::cameraPositions)
      .Field("isEscapelevel", &LevelDetails::isEscapelevel)
      .Field("mainString", &LevelDetails::mainString);
}
REGISTER_CLASS(LevelDetails);
