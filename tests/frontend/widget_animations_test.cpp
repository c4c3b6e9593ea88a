// Widget animations: the panel pop chain with its unscaled close button, the endless pulse and
// the text bounce.
#include "common/text_anim.h"
#include "frontend/button_animation.h"
#include "frontend/on_animation.h"
#include "platform/tween.h"
#include "tests/support/runtime_fixture.h"

// Plays the widget animations in a small scene and samples scale, rotation and position at chosen
// moments. RunFor advances the game while its clock runs; tests that set the time scale to 0 count
// frames instead, to tell animations on game time from those on real time. Each test calls Open
// before it starts an animation.
class WidgetAnimations : public RuntimeTest {
 protected:
  void Open() {
    LoadScene(R"({"objects": [
      {"name": "Popup", "rotation": [0, 0, 30], "components": [
         {"type": "OnAnimation", "Panel": "Popup/Panel", "BG": "Popup/Panel/BG", "cross": "Popup/Panel/BG/Cross"}],
       "children": [{"name": "Panel", "active": false, "children": [
         {"name": "BG", "scale": [0.5, 0.5, 1], "children": [{"name": "Cross", "scale": [0, 0, 0]}]}]}]},
      {"name": "Offer", "components": [{"type": "ButtonAnimation", "OfferBtn": "Offer/Button"}],
       "children": [{"name": "Button", "active": false, "scale": [0.8, 0.8, 0.8]}]},
      {"name": "Title", "position": [0, -400, 0], "components": [{"type": "TextAnim", "MyText": "Title"}]}]})");
  }
  float ScaleOf(const char* path) { return Find(path)->GetTransform().LocalScale().x; }
};

TEST_F(WidgetAnimations, PanelPopsWobblesAndGrowsItsCloseButtonLast) {
  Open();
  Get<OnAnimation>("Popup")->OnPanelClick();
  EXPECT_TRUE(Find("Popup/Panel")->ActiveSelf());
  RunFor(1.0);
  // Halfway from 0.5 to 0.8, so the pop takes about two seconds.
  EXPECT_NEAR(ScaleOf("Popup/Panel/BG"), 0.65f, 0.02f);
  EXPECT_FLOAT_EQ(ScaleOf("Popup/Panel/BG/Cross"), 0.0f);
  RunFor(1.1);  // past the pop: own rotation reset, wobbling towards (-1, -3, -17)
  EXPECT_NEAR(ScaleOf("Popup/Panel/BG"), 0.8f, 1e-4f);
  EXPECT_NEAR(Find("Popup")->GetTransform().EulerAngles().z, 0.0f, 1e-3f);
  float z = Find("Popup/Panel/BG")->GetTransform().LocalEulerAngles().z;
  // An angle may be reported between 0 and 360, where -17 reads as 343. Taking off 360 above 180
  // brings the sign back.
  EXPECT_LT(z > 180 ? z - 360 : z, 0.0f);
  RunFor(0.8);  // the four wobbles are done; the close button has started
  EXPECT_NEAR(std::abs(Find("Popup/Panel/BG")->GetTransform().LocalRotation().z), 0.0f, 0.01f);
  // Paused now: the close button still grows, in real time.
  Time::SetTimeScale(0);
  // At 60 frames a second this is a little over three seconds.
  Rt().RunFrames(200);
  EXPECT_NEAR(ScaleOf("Popup/Panel/BG/Cross"), 1.0f, 1e-4f);
}

TEST_F(WidgetAnimations, OpeningWhilePausedLeavesTheBackgroundAndNeverReachesTheCloseButton) {
  Open();
  Time::SetTimeScale(0);
  Get<OnAnimation>("Popup")->OnPanelClick();
  Rt().RunFrames(600);  // ten seconds of real time
  // The pop runs on game time and stands still here. The close button waits for the end of that
  // chain, so it never starts.
  EXPECT_FLOAT_EQ(ScaleOf("Popup/Panel/BG"), 0.5f);
  EXPECT_FLOAT_EQ(ScaleOf("Popup/Panel/BG/Cross"), 0.0f);
}

TEST_F(WidgetAnimations, SecondClickStartsASecondChain) {
  Open();
  Get<OnAnimation>("Popup")->OnPanelClick();
  int one = Tweens::ActiveCount();
  Get<OnAnimation>("Popup")->OnPanelClick();
  // The second chain is added to the first and does not replace it.
  EXPECT_EQ(Tweens::ActiveCount(), one + 1);
}

TEST_F(WidgetAnimations, ButtonPulsesBackAndForthWithoutEnd) {
  Open();
  Get<ButtonAnimation>("Offer")->OnButttonAnim();
  EXPECT_TRUE(Find("Offer/Button")->ActiveSelf());
  RunFor(1.0);
  EXPECT_NEAR(ScaleOf("Offer/Button"), 1.0f, 0.01f);
  RunFor(1.0);
  EXPECT_NEAR(ScaleOf("Offer/Button"), 0.8f, 0.01f);
  RunFor(10.5);
  // A full pulse takes two seconds. At 12.5 s six are complete and the seventh is halfway up,
  // between 0.8 and 1.0.
  EXPECT_NEAR(ScaleOf("Offer/Button"), 0.9f, 0.02f);
  EXPECT_TRUE(Tweens::IsTweening(*Find("Offer/Button")));
}

TEST_F(WidgetAnimations, TextBouncesInThenAwayInRealTime) {
  Open();
  Time::SetTimeScale(0);  // unscaled: pausing the game does not hold it
  // Three seconds and one frame to spare for each leg: from -400 to 80, then on to 725.
  Rt().RunFrames(181);
  EXPECT_NEAR(Find("Title")->GetTransform().LocalPosition().y, 80.0f, 0.5f);
  Rt().RunFrames(181);
  EXPECT_NEAR(Find("Title")->GetTransform().LocalPosition().y, 725.0f, 0.5f);
}
