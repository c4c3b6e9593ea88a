// Helpers for the tests that drive the real mission menu scene "MainMenu".
#pragma once

#include "frontend/menu.h"
#include "tests/support/runtime_fixture.h"

class MissionMenuTest : public RuntimeTest {
 protected:
  // Loads "MainMenu" and runs one frame (its starts and first updates).
  void OpenMissionMenu() {
    ASSERT_EQ(Rt().LoadSceneNow("MainMenu").Error(), "");
    Frames(1);
    ASSERT_NE(Get<Menu>("Menu"), nullptr);
  }
  Menu& M() { return *Get<Menu>("Menu"); }
  static char On(const Ref<GameObject>& o) { return o->ActiveSelf() ? '1' : '0'; }
  // The flow's screens as 0/1 digits: main background, player, mission, level selection.
  std::string Screens() {
    return {On(M().menuBG), On(M().PlayerSelectionScreen), On(M().MissionSelectionScreen),
            On(M().LevelSelectionScreen)};
  }
  // The four missions' level panels as 0/1 digits.
  std::string MissionPanels() {
    return {On(M().Mission1), On(M().Mission2), On(M().Mission3), On(M().Mission4)};
  }
  bool MenuButtonsShown() {
    for (const Ref<GameObject>& b : M().menuBtns)
      if (!b->ActiveSelf()) return false;
    return true;
  }
  int Clicks() { return M().ButtonClickSound->PlayCount(); }
};
