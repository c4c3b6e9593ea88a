/*
 * Checks that the first scene's GameManager outlives a scene change while a second one in the next
 * scene is removed, and that an unknown scene name leaves the active scene in place. The fixture
 * writes its build list and scene files before the runtime reads them.
 */
#include "progress/game_manager.h"

#include <fstream>

#include "tests/support/runtime_fixture.h"

namespace {
// A content folder with a build list of two small scenes.
class GameManagerTest : public RuntimeTest {
 protected:
  RuntimeOptions MakeOptions() override {
    std::filesystem::create_directories(content.path / "scenes");
    std::ofstream(content.path / "build.json") << R"({"scenes": ["MenuScene", "Gameplay"]})";
    std::ofstream(content.path / "scenes" / "MenuScene.json")
        << R"({"objects": [{"name": "Manager", "components": [{"type": "GameManager"}]}]})";
    std::ofstream(content.path / "scenes" / "Gameplay.json")
        << R"({"objects": [{"name": "Later", "components": [{"type": "GameManager", "Game_Mode": "Career"}]}]})";
    RuntimeOptions options = RuntimeTest::MakeOptions();
    // The base options name the shared content folder, so the override has to come after that
    // call.
    options.contentDir = content.path;
    return options;
  }
  TempFolder content;
};
}  // namespace

TEST_F(GameManagerTest, FirstInstanceHoldsTheModeAcrossLoadsAndLaterOnesGo) {
  EXPECT_FALSE(GameManager::Instance);
  ASSERT_EQ(Rt().LoadSceneNow("MenuScene").Error(), "");
  GameManager* first = Get<GameManager>("Manager");
  ASSERT_EQ(GameManager::Instance.Get(), first);
  EXPECT_EQ(first->Game_Mode, GameMode::Career);
  // OpenWorld differs from both the default and the Career in Gameplay.json, so the later check
  // fails if the second manager took over.
  first->Game_Mode = GameMode::OpenWorld;

  first->ChangeScene("Gameplay");
  Frames(2);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "Gameplay");
  EXPECT_EQ(Find("Later"), nullptr);
  EXPECT_EQ(GameManager::Instance.Get(), first);
  EXPECT_EQ(GameManager::Instance->Game_Mode, GameMode::OpenWorld);

  // A new runtime with no scene loaded must start with an empty Instance.
  Restart();
  EXPECT_FALSE(GameManager::Instance);
}

TEST_F(GameManagerTest, ChangeSceneToAnUnknownNameKeepsTheScene) {
  ASSERT_EQ(Rt().LoadSceneNow("MenuScene").Error(), "");
  Get<GameManager>("Manager")->ChangeScene("NoSuchScene");
  Frames(1);
  EXPECT_TRUE(Log::CapturedContains("NoSuchScene"));
  EXPECT_EQ(Rt().ActiveScene()->Name(), "MenuScene");
}
