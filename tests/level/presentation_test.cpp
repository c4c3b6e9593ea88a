// The screen fader's seven seconds and the instruction texts of the first level of each tier.
#include "level/instructions.h"
#include "level/ui_manager.h"
#include "progress/level_selection_state.h"
#include "tests/support/runtime_fixture.h"

class Fader : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The image starts transparent and its object inactive, so showing the cover and fading it can
    // be told apart: Covering() reads the object's active flag, Opacity() the image.
    LoadScene(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fader", "active": false, "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]},
      {"name": "UI", "components": [{"type": "UIManager", "Fader": "Canvas/Fader", "FadeImg": "Canvas/Fader:Image"}]}]})");
  }
  bool Covering() { return Find("Canvas/Fader")->ActiveSelf(); }
  float Opacity() { return Get<Image>("Canvas/Fader")->Opacity(); }
};

TEST_F(Fader, CoversTheScreenForSevenSecondsInAll) {
  ASSERT_EQ(UIManager::Instance.Get(), Get<UIManager>("UI"));
  UIManager::Instance->ScreenFader();
  // The run times add up to 0.95, 1.05, 3.55, 3.95, 6.55 and 7.05 s after the request, so each
  // change is caught between two samples.
  RunFor(0.95);
  EXPECT_FALSE(Covering());
  RunFor(0.1);
  EXPECT_TRUE(Covering());
  RunFor(2.5);  // 3.55 s after the request
  EXPECT_NEAR(Opacity(), 1.0f, 1e-3f);
  RunFor(0.4);  // 3.95 s: the fade out has not started
  EXPECT_NEAR(Opacity(), 1.0f, 1e-3f);
  RunFor(2.6);  // 6.55 s: faded out, still shown
  EXPECT_NEAR(Opacity(), 0.0f, 1e-3f);
  EXPECT_TRUE(Covering());
  RunFor(0.5);  // 7.05 s
  EXPECT_FALSE(Covering());
}

class Instructions : public RuntimeTest {
 protected:
  void Play(int careerLevel, int texts) {
    // The level number is set before the scene loads, so the component finds it there from its
    // first frame.
    LevelSystemStatics::Career_Level_No = careerLevel;
    // An explicit array keeps a count of zero as [] in the scene text.
    Json list = Json::array();
    for (int i = 0; i < texts; ++i) list.push_back("Tip " + std::to_string(i + 1));
    LoadScene(R"({"objects": [
      {"name": "Screen", "components": [{"type": "Canvas"}]},
      {"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
      {"name": "Backdrop", "active": false},
      {"name": "Instructions", "components": [{"type": "instructions", "mainString": )" +
              list.dump() + R"(,
        "text": "Overlay/Panel/Text:Text", "gamescreen": "Screen:Canvas", "BG": "Backdrop"}]}]})");
    Frames(1);
  }
  bool ScreenOn() { return Get<Canvas>("Screen")->Enabled(); }
  bool PanelShown() { return Find("Overlay/Panel")->ActiveSelf(); }
  std::string Typed() { return Get<Text>("Overlay/Panel/Text")->text; }
};

// Three texts of nine seconds after a half-second lead end at 0.5 + 3 * 9 = 27.5 s; the last two
// samples lie on either side of that.
TEST_F(Instructions, TierStartShowsEachTextForNineSeconds) {
  Play(11, 3);
  EXPECT_FALSE(ScreenOn());
  RunFor(0.5);
  EXPECT_TRUE(Find("Backdrop")->ActiveSelf());
  EXPECT_EQ(Typed(), "T") << "the first character shows at once";
  RunFor(0.45);
  EXPECT_EQ(Typed(), "Tip 1");
  // At 9.95 s the second text, due at 9.5 s, has had 0.45 s to type its five characters.
  RunFor(9);
  EXPECT_EQ(Typed(), "Tip 2");
  RunFor(17.4);  // 27.35 s
  EXPECT_FALSE(ScreenOn());
  EXPECT_TRUE(PanelShown());
  RunFor(0.2);  // 27.55 s
  EXPECT_TRUE(ScreenOn());
  EXPECT_FALSE(PanelShown());
}

TEST_F(Instructions, OtherLevelsHandTheScreenBackAfterHalfASecond) {
  // A level outside the tier starts types nothing, whether it has texts or an empty list.
  for (int texts : {3, 0}) {
    Restart();
    Play(2, texts);
    RunFor(0.45);
    EXPECT_FALSE(ScreenOn()) << texts;
    RunFor(0.1);
    EXPECT_TRUE(ScreenOn()) << texts;
    EXPECT_FALSE(PanelShown()) << texts;
    EXPECT_EQ(Typed(), "") << texts;
  }
}

TEST(InstructionLevels, OnlyTheFirstLevelOfEachTier) {
  // The range takes in zero, a negative level and also 31 and 41, which a plain "one more than a
  // multiple of ten" rule would wrongly accept.
  for (int level = -1; level <= 45; ++level)
    EXPECT_EQ(instructions::ShowsInstructions(level), level == 1 || level == 11 || level == 21) << level;
}
