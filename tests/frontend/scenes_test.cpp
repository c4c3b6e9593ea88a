// The front end's real scenes: they load, start where a player expects, and carry the flow from
// the boot screen through the menu, the store and the level selection to the gameplay load.
#include <filesystem>

#include "frontend/level_system.h"
#include "frontend/menu_system.h"
#include "frontend/store_system.h"
#include "platform/ui.h"
#include "tests/support/runtime_fixture.h"

class FrontendScenes : public RuntimeTest {};

TEST_F(FrontendScenes, TheBuildListNamesOnlyScenesThatExistAndLoad) {
  const std::vector<std::string>& build = Rt().BuildList();
  ASSERT_GE(build.size(), 3u);
  EXPECT_EQ(build[2], "Gameplay");
  for (const std::string& name : build) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(CONTENT_DIR) / "scenes" / (name + ".json")));
    EXPECT_EQ(Rt().LoadSceneNow(name).Error(), "");
    Frames(1);
  }
}

TEST_F(FrontendScenes, BootAndMenuLoad) {
  EXPECT_EQ(Rt().LoadSceneNow("Boot").Error(), "");
  Frames(2);
  EXPECT_EQ(Rt().LoadSceneNow("MenuScene").Error(), "");
  Frames(2);
  ASSERT_TRUE(MenuSystem::instance);
  EXPECT_TRUE(MenuSystem::instance->MenuPanel->ActiveSelf());
}

// Small faults a player meets in the menu: the arrows, the coin counters, the lock mark and the
// loading panel opened a second time.
TEST_F(FrontendScenes, StoreArrowsCountersLockAndLoadingPanel) {
  ASSERT_EQ(Rt().LoadSceneNow("MenuScene").Error(), "");
  Frames(1);
  MenuSystem& menu = *MenuSystem::instance;

  // The previous arrow's head (its widest column of white) lies left of the middle, the next one's right.
  auto headSide = [&](const char* path) {
    const Texture& t = *Rt().ActiveScene()->FindPath(path)->GetComponent<Image>()->GetTexture();
    int widest = 0, column = 0;
    for (int x = 0; x < t.width; ++x) {
      int white = 0;
      for (int y = 0; y < t.height; ++y) white += t.rgba[size_t((y * t.width + x) * 4)] > 240;
      if (white > widest) widest = white, column = x;
    }
    return column < t.width / 2 ? -1 : 1;
  };
  EXPECT_EQ(headSide("Canvas/StorePanel/Prev"), -1);
  EXPECT_EQ(headSide("Canvas/StorePanel/Next"), 1);

  auto shownCoins = [&] {
    int n = 0;
    for (Image* image : Rt().FindObjectsOfType<Image>())
      n += image->IsShown() && image->SpriteName() == "frontend/coin";
    return n;
  };
  EXPECT_EQ(shownCoins(), 1) << "the main panel";
  menu.OnclickPlay();
  Frames(1);
  EXPECT_EQ(shownCoins(), 1) << "the store";

  // The lock is built of plain coloured parts: no textured quad that draws its transparent corners.
  GameObject* lock = Rt().ActiveScene()->FindPath("StoreElements/Characters/Character1/LockMark");
  ASSERT_TRUE(lock);
  for (MeshRenderer* part : lock->GetComponentsInChildren<MeshRenderer>(true))
    for (const MaterialAsset& m : part->materials) EXPECT_TRUE(LoadMaterial(m)->texture.Empty()) << m.name;

  Text& percent = *Rt().ActiveScene()->FindPath("Canvas/LoadingPanel/Percent")->GetComponent<Text>();
  menu.LoadingPanel->SetActive(true);
  RunFor(2.5);
  EXPECT_EQ(percent.text, "100%");
  menu.LoadingPanel->SetActive(false);
  menu.LoadingPanel->SetActive(true);
  Frames(1);
  EXPECT_EQ(percent.text, "0%") << "a second opening starts from empty";
  EXPECT_LT(Rt().ActiveScene()->FindPath("Canvas/LoadingPanel/Bar/Fill")->GetComponent<Image>()->FillAmount(),
            0.02f);
}
