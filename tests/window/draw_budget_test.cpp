// The draw-call budget of a phone: the whole shipped city in view, the shadow map included, stays
// within 150 draw calls at every quality level.
#include "tests/support/city_view.h"
#include "tests/window/window_fixture.h"

namespace {
class CityBudget : public WindowTest {};
}  // namespace

TEST_F(CityBudget, TheWholeCityInViewCostsAtMost150DrawCallsAtEveryLevel) {
  ASSERT_EQ(Rt().LoadSceneNow("Gameplay").Error(), "");
  Frames(3);  // the level places its hero, enemies and cars
  ASSERT_NE(OverlookCity(Rt()), nullptr);
  for (int level = 0; level < App::QualityLevelCount(); ++level) {
    SCOPED_TRACE(App::QualityLevelSettings(level).name);
    App::SetQualityLevel(level);
    CapturedImage image = Draw(1);
    const GlFrameStats& stats = Renderer().LastFrameStats();
    EXPECT_LE(stats.DrawCalls(), 150);
    // The map's share is there where the level has one: the budget holds with it, not without it.
    EXPECT_EQ(stats.shadowDrawCalls > 0, App::QualityLevelSettings(level).shadowMapSize > 0);
    EXPECT_GT(stats.triangles, 10000);  // the city is drawn, not skipped
    if (const char* file = std::getenv("CITY_VIEW_PNG")) {
      std::string path = std::string(file) + App::QualityLevelSettings(level).name + ".png";
      Status written = WritePng(image, path);
      EXPECT_TRUE(written) << written.Error();
    }
  }
}
