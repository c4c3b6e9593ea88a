// Whether a level has something to play, and how far each series reaches. A career level needs a
// record with at least one enemy (its goal is to defeat them); an open-world level needs a record
// with a start point (the hero's start) and an end point (an object tagged "Finish" inside the
// level's content). Levels without content are never offered, never won and never become a
// frontier.
//
// The gameplay scene judges its own live records; the menu, which does not hold them, surveys the
// gameplay scene's data file by the same facts.
#pragma once

#include <vector>

#include "platform/reflection.h"
#include "progress/game_manager.h"
#include "progress/level.h"

namespace LevelContent {

// What the rule looks at in one record.
struct Facts {
  bool exists = false;
  int enemies = 0;
  bool hasStart = false;
  bool hasEnd = false;
};

bool HasContent(const Facts& facts, GameMode mode);
// The facts of a live record (nullptr: no record).
Facts Of(const Level* record);

// The facts of both series of a gameplay scene; entry k is level k+1.
struct Survey {
  std::vector<Facts> career, openWorld;
  const std::vector<Facts>& Series(GameMode mode) const {
    return mode == GameMode::OpenWorld ? openWorld : career;
  }
  // Level `levelNo` (1-based) of that series has content; false outside the lists.
  bool HasContent(GameMode mode, int levelNo) const;
  // The highest level number of that series with content; 0 when none has any.
  int LastWithContent(GameMode mode) const;
};

// The survey of live level lists (the gameplay scene's set-up).
Survey Of(const std::vector<Level>& career, const std::vector<Level>& openWorld);
// The survey of a scene file's data: the lists of its first GameplayHandler, references read as the
// scene paths they are. An empty survey (nothing offered) when the data holds no set-up.
Survey OfSceneData(const Json& scene);
// The survey of the gameplay scene (build position 2) of the running runtime's content; empty,
// with an error logged, when its file cannot be read.
Survey OfGameplayScene();

}  // namespace LevelContent
