// Helpers for the front-end tests that drive the real menu scene.
#pragma once

#include <memory>
#include <string>

#include "frontend/menu_system.h"
#include "tests/support/runtime_fixture.h"

class MenuSceneTest : public RuntimeTest {
 protected:
  // Loads "MenuScene" and runs one frame (its starts and first updates).
  void OpenMenu() {
    ASSERT_EQ(Rt().LoadSceneNow("MenuScene").Error(), "");
    Frames(1);
    ASSERT_TRUE(MenuSystem::instance);
  }
  MenuSystem& Menu() { return *MenuSystem::instance; }
  // Runs frames until `started` (read each frame) names a scene load, and returns it; the game time
  // it took goes to `seconds`. Stops after `limit` seconds, or when the menu is gone.
  template <class F>
  std::shared_ptr<LoadOperation> WaitForLoad(F started, double limit, double& seconds) {
    double from = Time::GameTime();
    while (Time::GameTime() - from < limit && MenuSystem::instance) {
      Frames(1);
      if (!MenuSystem::instance) break;
      if (auto op = started()) {
        seconds = Time::GameTime() - from;
        return op;
      }
    }
    return nullptr;
  }
  // The six main panels as 0/1 digits, in PanelActivity's order: menu, setting, level selection,
  // quit, loading, store.
  std::string Panels() {
    MenuSystem& m = Menu();
    auto on = [](const Ref<GameObject>& p) { return p->ActiveSelf() ? '1' : '0'; };
    return {on(m.MenuPanel), on(m.SettingPanel), on(m.LevelSelectionPanel),
            on(m.QuitPanel), on(m.LoadingPanel), on(m.StorePanel)};
  }
};
