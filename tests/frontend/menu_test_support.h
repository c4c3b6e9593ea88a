// Helpers for the front-end tests that drive the real menu scene.
#pragma once

#include <string>

#include "frontend/menu_system.h"
#include "tests/support/runtime_fixture.h"

class MenuSceneTest : public RuntimeTest {
 protected:
  // Loads "MenuScene" and runs one frame (its starts and first updates).
  void OpenMenu() {
    ASSERT_EQ(Rt().LoadSceneNow("MenuScene"), "");
    Frames(1);
    ASSERT_TRUE(MenuSystem::instance);
  }
  MenuSystem& Menu() { return *MenuSystem::instance; }
  // The six main panels as 0/1 digits, in PanelActivity's order: menu, setting, level selection,
  // quit, loading, store.
  std::string Panels() {
    MenuSystem& m = Menu();
    auto on = [](const Ref<GameObject>& p) { return p->ActiveSelf() ? '1' : '0'; };
    return {on(m.MenuPanel), on(m.SettingPanel), on(m.LevelSelectionPanel),
            on(m.QuitPanel), on(m.LoadingPanel), on(m.StorePanel)};
  }
};
