// The mission menu drawn for real: each character card shows its hero on the card's own stage,
// and the level grid marks the current level in gold.
#include "frontend/menu.h"
#include "platform/base/settings.h"
#include "platform/ui_system.h"
#include "tests/window/window_fixture.h"

class MissionMenuScreens : public WindowTest {
 protected:
  Menu& M() { return *Rt().Find("Menu")->GetComponent<Menu>(); }
  // The pixel under the hero's body on card `number`, seen by that card's camera.
  Pixel BodyPixel(const CapturedImage& image, int number) {
    std::string card = "PlayerSelectionScreen/Cards/" + std::to_string(number) + "/Stage/";
    Vec3 body = Rt().Find(card + "Camera")
                    ->GetComponent<Camera>()
                    ->WorldToScreenPoint(Rt().Find(card + "Hero/Body")->GetTransform().Position());
    EXPECT_GT(body.z, 0);
    return PixelAt(image, body.x, body.y);
  }
};

TEST_F(MissionMenuScreens, EachCardShowsItsOwnHero) {
  ASSERT_EQ(Rt().LoadSceneNow("MainMenu").Error(), "");
  Draw(1);
  M().loadingPanel->SetActive(false);  // as it is 2 s after the start
  M().OnPlayBtnPressed();
  Pixel red = BodyPixel(Draw(4), 1);
  EXPECT_GT(red.r, red.g + 50) << "card 1: the red hero";
  ASSERT_EQ(Rt().GetSystem<UiSystem>()->Click(*Rt().Find("PlayerSelectionScreen/ScreenCanvas/Right")).Error(),
            "");
  Pixel blue = BodyPixel(Draw(4), 2);
  EXPECT_GT(blue.b, blue.r + 50) << "card 2: the blue hero";
}

TEST_F(MissionMenuScreens, TheLevelGridMarksTheCurrentLevelInGold) {
  Settings::SetInt("currentLevel", 3);
  ASSERT_EQ(Rt().LoadSceneNow("MainMenu").Error(), "");
  Draw(1);
  M().loadingPanel->SetActive(false);  // as it is 2 s after the start
  M().OnMissionPressed(1);
  CapturedImage image = Draw(3);
  auto goldOnTheRing = [&](const char* button) {
    ScreenRect r =
        Rt().Find(std::string("Canvas/LevelSelectionScreen/Mission1/Levels/") + button + "/Current")
            ->GetComponent<Graphic>()
            ->Rect();
    Pixel p = PixelAt(image, r.Center().x, r.y + 3);  // the ring's bottom edge
    return p.r > 200 && p.g > 180 && p.b < 120;
  };
  EXPECT_TRUE(goldOnTheRing("Level3"));
  EXPECT_FALSE(Find("Canvas/LevelSelectionScreen/Mission1/Levels/Level2/Current")->ActiveSelf());
}
