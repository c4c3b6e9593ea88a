// A fixture that plays the real gameplay scene headless, with helpers to reach its parts.
#pragma once

#include <string>

#include "level/game_system.h"
#include "level/game_timer.h"
#include "level/gameplay_handler.h"
#include "platform/settings.h"
#include "progress/g_data.h"
#include "progress/level_selection_state.h"
#include "tests/support/runtime_fixture.h"

class GameplayScene : public RuntimeTest {
 protected:
  // Loads "Gameplay" for career level `levelNo`; its behaviours start with the first frame.
  void Load(int levelNo) {
    LevelSystemStatics::Career_Level_No = levelNo;
    ASSERT_EQ(Rt().LoadSceneNow("Gameplay"), "");
  }
  // The scene holds two career records; a longer series repeats the empty level 2.
  void LengthenCareerList(size_t count) {
    Level().Career_GameLevel.resize(count, Level().Career_GameLevel[1]);
  }
  void RunUntilScene(const std::string& name, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && Rt().ActiveScene()->Name() != name; ++i) Frames(1);
  }
  GameSystem& Hud() { return *GameSystem::Instance; }
  GameplayHandler& Level() { return *GameplayHandler::instance; }
  GData& Data() { return *GData::Instance; }
  bool Shown(const std::string& path) { return Find(path) && Find(path)->ActiveInHierarchy(); }
  int Cash() { return Settings::GetInt("TotalCash"); }
};
