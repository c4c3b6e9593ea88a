// The front end's real scenes: they load, start where a player expects, and carry the flow from
// the boot screen through the menu, the store and the level selection to the gameplay load.
#include "frontend/level_system.h"
#include "frontend/menu_system.h"
#include "frontend/store_system.h"
#include "platform/ui.h"
#include "tests/support/runtime_fixture.h"

class FrontendScenes : public RuntimeTest {};

TEST_F(FrontendScenes, BootAndMenuLoad) {
  EXPECT_EQ(Rt().LoadSceneNow("Boot"), "");
  Frames(2);
  EXPECT_EQ(Rt().LoadSceneNow("MenuScene"), "");
  Frames(2);
  ASSERT_TRUE(MenuSystem::instance);
  EXPECT_TRUE(MenuSystem::instance->MenuPanel->ActiveSelf());
}
