// The boot screen on the real boot scene, and the loading bars.
#include "frontend/evr_loader.h"
#include "frontend/loading_scene.h"
#include "frontend/start_loading.h"
#include "tests/support/runtime_fixture.h"

// Drives the start-up screens through simulated time and reads the result from the live scene:
// fill amounts, texts, active flags and the active scene's name. The boot tests load the real
// scene and step to just before and just after a deadline, so that both an early and a late change
// fail. The loading bar tests build small scenes from JSON instead, wiring each component to its
// image and text by object path. Loads replace the active scene, so objects are looked up again by
// path after one.
class BootScreen : public RuntimeTest {
 protected:
  void Boot() { ASSERT_EQ(Rt().LoadSceneNow("Boot").Error(), ""); }
  std::string Active() { return Rt().ActiveScene()->Name(); }
  GameObject* Privacy() { return Find("Canvas/PrivacyPanel"); }
};

TEST_F(BootScreen, PrivacyPanelAfterTwoSecondsAndNoMenuBeforeAcceptance) {
  Boot();
  Image& bar = *Get<Image>("Canvas/LoadingBar/Fill");
  // The bar fills over the two seconds before the panel: 1.9 / 2 = 0.95. The next 0.2 s steps past
  // the deadline.
  RunFor(1.9);
  EXPECT_FALSE(Privacy()->ActiveSelf());
  EXPECT_NEAR(bar.FillAmount(), 0.95f, 0.02f);
  RunFor(0.2);
  EXPECT_TRUE(Privacy()->ActiveSelf());
  EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
  // A long wait with nobody accepting: time alone must not leave the boot scene.
  RunFor(30);
  EXPECT_EQ(Active(), "Boot");
}

TEST_F(BootScreen, AcceptingLoadsTheMenuOneSecondLater) {
  Boot();
  // Runs past the two-second mark first, so the panel is open and its closing on acceptance can be
  // seen.
  RunFor(2.1);
  Get<startLoading>("Boot")->OnAccept();
  EXPECT_FALSE(Privacy()->ActiveSelf());
  // The one-second delay counts from the acceptance: still in Boot at 0.9 s, in the menu by 1.1 s.
  RunFor(0.9);
  EXPECT_EQ(Active(), "Boot");
  RunFor(0.2);
  EXPECT_EQ(Active(), "MenuScene");
}

TEST_F(BootScreen, StartRestoresTheTimeScale) {
  // The time scale is global and outlives scene loads, so it is set before the boot scene exists
  // and its start-up code has to undo it.
  Time::SetTimeScale(0.001f);  // as a paused level leaves it
  Boot();
  Frames(1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

class LoadingBars : public RuntimeTest {};

TEST_F(LoadingBars, EachBarFillsAtItsRateAndCountsInWholePercent) {
  LoadScene(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "B1", "components": [{"type": "Image", "fillAmount": 0}]},
      {"name": "T1", "components": [{"type": "Text"}]},
      {"name": "B2", "components": [{"type": "Image", "fillAmount": 0}]},
      {"name": "T2", "components": [{"type": "Text"}]},
      {"name": "B3", "components": [{"type": "Image", "fillAmount": 5}]},
      {"name": "T3", "components": [{"type": "Text"}]}]},
    {"name": "Bars", "components": [
      {"type": "Loading", "loadingBar": "Canvas/B1:Image", "loadingText": "Canvas/T1:Text"},
      {"type": "GameLoading", "loadingBar": "Canvas/B2:Image", "percentage": "Canvas/T2:Text"},
      {"type": "Loading", "loadingBar": "Canvas/B3:Image", "loadingText": "Canvas/T3:Text"}]}]})");
  // After one second the two component types show their different rates: 0.5 a second for Loading,
  // 0.3 for GameLoading.
  RunFor(1.0);
  EXPECT_NEAR(Get<Image>("Canvas/B1")->FillAmount(), 0.5f, 0.01f);
  EXPECT_NEAR(Get<Image>("Canvas/B2")->FillAmount(), 0.3f, 0.01f);
  // The fill is a sum of frame steps and can land a hair under 0.5, which whole percent shows as
  // 49%, so both texts pass.
  const std::string t1 = Get<Text>("Canvas/T1")->text;
  EXPECT_TRUE(t1 == "49%" || t1 == "50%") << t1;
  // Four seconds in all is enough for the slower bar too: 4 x 0.3 = 1.2, held at 100%.
  RunFor(3.0);
  EXPECT_FLOAT_EQ(Get<Image>("Canvas/B1")->FillAmount(), 1.0f);
  EXPECT_EQ(Get<Text>("Canvas/T1")->text, "100%");
  EXPECT_EQ(Get<Text>("Canvas/T2")->text, "100%");
  // A designer value above 1 is held at full and never moves.
  EXPECT_FLOAT_EQ(Get<Image>("Canvas/B3")->FillAmount(), 1.0f);
  EXPECT_EQ(Get<Text>("Canvas/T3")->text, "100%");
}

TEST_F(LoadingBars, LoadingSceneStartsTheMissionMenuLoadAfterThreeSeconds) {
  LoadScene(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]},
      {"name": "Pct", "components": [{"type": "Text"}]}]},
    {"name": "Loader", "components": [{"type": "LoadingScene", "loadingBar": "Canvas/Bar:Image",
                                       "percentage": "Canvas/Pct:Text"}]}]})");
  // Just short of the three seconds, no load may have been started yet.
  RunFor(2.9);
  EXPECT_FALSE(Get<LoadingScene>("Loader")->load);
  // The load replaces this scene as soon as it is done, so its handle is read on the way.
  std::shared_ptr<LoadOperation> load;
  // Steps single frames and stops at the first handle. The loader is looked up anew each time and
  // may be null once its scene is replaced; the shared pointer keeps the operation readable after
  // that.
  for (int frame = 0; frame < 12 && !load; ++frame) {
    Frames(1);
    if (LoadingScene* loader = Get<LoadingScene>("Loader")) load = loader->load;
  }
  ASSERT_TRUE(load);
  EXPECT_EQ(load->sceneName, "MainMenu");
  RunFor(0.5);
  EXPECT_EQ(Rt().ActiveScene()->Name(), "MainMenu");
}

TEST_F(LoadingBars, EnvironmentIsPlacedAtTheLoadersPose) {
  // The pose differs from the default in both position and turn, so an environment left at the
  // origin or unrotated fails.
  LoadScene(R"({"objects": [{"name": "Spot", "position": [3, 0, -2], "rotation": [0, 90, 0],
    "components": [{"type": "EvrLoader", "Environment": "template:StoreEnvironment"}]}]})");
  Frames(1);
  GameObject* env = Rt().Find("StoreEnvironment");
  ASSERT_NE(env, nullptr);
  // The length of the difference checks all three coordinates at once.
  EXPECT_NEAR((env->GetTransform().Position() - Vec3{3, 0, -2}).Length(), 0.0f, 1e-4f);
  EXPECT_NEAR(env->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}
