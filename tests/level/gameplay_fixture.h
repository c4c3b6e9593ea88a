// A fixture that plays the real gameplay scene headless, with helpers to reach its parts.
#pragma once

#include <string>

#include "level/game_system.h"
#include "level/game_timer.h"
#include "level/gameplay_handler.h"
#include "platform/base/settings.h"
#include "progress/constants.h"
#include "progress/g_data.h"
#include "progress/level_selection_state.h"
#include "tests/support/runtime_fixture.h"

class GameplayScene : public RuntimeTest {
 protected:
  // Loads "Gameplay" for career level `levelNo`; its behaviours start with the first frame.
  void Load(int levelNo) {
    LevelSystemStatics::Career_Level_No = levelNo;
    ASSERT_EQ(Rt().LoadSceneNow("Gameplay").Error(), "");
  }
  // Gives open-world level 1's content an end point and fills the list to `count` levels that
  // share it. Call before the scene's first frame.
  void GiveOpenWorldContent(size_t count) {
    std::vector<::Level>& list = Level().OpenWorld_GameLevel;
    GameObject* end = Rt().CreateObject("EndPoint", &list[0].Level_Object->GetTransform());
    end->SetTag("Finish");
    list.resize(count, list[0]);
  }
  // Runs the level's first frame, kills every enemy it counts and runs the frame that judges the win.
  void WinCareerLevel() {
    Frames(1);
    Constants::enemiesKilled = Constants::totalEnemies;
    Frames(1);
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
