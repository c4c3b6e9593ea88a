// The front end drawn for real: the main menu shows its panel, cash and buttons; the store shows
// its character on the stage.
#include "frontend/menu_system.h"
#include "tests/window/window_fixture.h"

namespace {
// Pixels inside `rect` (stepping by 2) for which `match` holds.
template <class F>
int CountIn(const CapturedImage& image, const ScreenRect& rect, F match) {
  int n = 0;
  for (float y = rect.y; y < rect.y + rect.height; y += 2)
    for (float x = rect.x; x < rect.x + rect.width; x += 2) n += match(PixelAt(image, x, y));
  return n;
}
bool White(Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; }
ScreenRect RectOf(Runtime& rt, const char* path) { return rt.Find(path)->GetComponent<Graphic>()->Rect(); }
}  // namespace

class FrontendScreens : public WindowTest {};

TEST_F(FrontendScreens, MainMenuShowsItsPanelCashAndButtons) {
  ASSERT_EQ(Rt().LoadSceneNow("MenuScene").Error(), "");
  CapturedImage image = Draw(5);
  // The play button's green, the orange of the left column's buttons, the blue of the social ones.
  Pixel play = PixelAt(image, RectOf(Rt(), "Canvas/MenuPanel/Play").Center().x,
                       RectOf(Rt(), "Canvas/MenuPanel/Play").y + 8);
  EXPECT_GT(play.g, play.r + 60);
  for (const char* orange :
       {"Canvas/MenuPanel/Settings", "Canvas/MenuPanel/RateUs", "Canvas/MenuPanel/MoreGames"}) {
    ScreenRect r = RectOf(Rt(), orange);
    Pixel p = PixelAt(image, r.x + 20, r.y + 8);
    EXPECT_TRUE(p.r > 200 && p.g > 130 && p.b < 90) << orange << ": " << p.r << " " << p.g << " " << p.b;
  }
  ScreenRect like = RectOf(Rt(), "Canvas/MenuPanel/Facebook");
  Pixel blue = PixelAt(image, like.x + 20, like.y + 8);
  EXPECT_GT(blue.b, blue.r + 80);
  // Captions and the cash are drawn in white glyphs.
  EXPECT_GT(CountIn(image, RectOf(Rt(), "Canvas/MenuPanel/Play/Label"), White), 40);
  EXPECT_EQ(MenuSystem::instance->TotalCash->text, "100");
  EXPECT_GT(CountIn(image, RectOf(Rt(), "Canvas/MenuPanel/CashBar/Amount"), White), 30);
  // The panel's background fills the screen corners.
  Pixel corner = PixelAt(image, 4, 4);
  EXPECT_GT(corner.b, corner.r + 40);
}

TEST_F(FrontendScreens, StoreShowsItsCharacter) {
  ASSERT_EQ(Rt().LoadSceneNow("MenuScene").Error(), "");
  Draw(2);
  MenuSystem::instance->OnclickPlay();
  CapturedImage image = Draw(5);
  Camera* storeCamera = Rt().Find("StoreElements/StoreCamera")->GetComponent<Camera>();
  Vec3 body = storeCamera->WorldToScreenPoint(
      Rt().Find("StoreElements/Characters/Character0/Body")->GetTransform().Position());
  ASSERT_GT(body.z, 0);
  Pixel p = PixelAt(image, body.x, body.y);
  EXPECT_GT(p.r, 120);  // the first character's red skin, lit
  EXPECT_GT(p.r, p.g + 50);
  Vec3 face = storeCamera->WorldToScreenPoint(
      Rt().Find("StoreElements/Characters/Character0/Head")->GetTransform().Position());
  Pixel f = PixelAt(image, face.x, face.y);
  EXPECT_GT(f.r, 150);  // skin-coloured face
  EXPECT_GT(f.g, 100);
  // The price reads "Ready" for the owned first entry.
  EXPECT_GT(CountIn(image, RectOf(Rt(), "Canvas/StorePanel/CarPrice"),
                    [](Pixel q) { return q.r > 200 && q.g > 150 && q.b < 90; }),
            30);
}
