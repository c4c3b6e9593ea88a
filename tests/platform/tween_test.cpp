// Tweens: values over time with easing, loops (restart and back and forth), unscaled time in
// chains, completion callbacks, kills, and targets destroyed under a running tween.
#include "platform/tween.h"

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "tests/support/runtime_fixture.h"

namespace {
class Tweening : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LoadScene(
        R"({"objects": [{"name": "Box"}, {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Fader", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]},
      {"name": "Title", "position": [0, 400, 0], "components": [{"type": "Text"}]}]}]})");
    box = &Find("Box")->GetTransform();
  }
  Transform* box = nullptr;
};

TEST_F(Tweening, EasingsStartAtZeroEndAtOneAndShapeTheMiddle) {
  for (const auto& [name, value] : EnumNames<Ease>::Values()) {
    EXPECT_EQ(EaseValue(Ease(value), 0), 0) << name;
    EXPECT_EQ(EaseValue(Ease(value), 1), 1) << name;
  }
  struct Case {
    Ease ease;
    float t, value;
  };
  for (Case c :
       {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
        Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InOutQuad, 0.75f, 0.875f},
        Case{Ease::OutBounce, 0.5f, 0.765625f}, Case{Ease::OutBounce, 1 / 2.75f, 1}}) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f) << int(c.ease) << " at " << c.t;
  }
}

TEST_F(Tweening, ScaleMovesLinearlyAndCallsBackOnce) {
  int done = 0;
  Tweens::Play(Tweens::ScaleTo(*box, 3.0f, 1.0f).OnComplete([&] { ++done; }));
  Frames(30);
  EXPECT_NEAR(box->LocalScale().x, 2.0f, 1e-4f);
  Frames(31);
  EXPECT_EQ(box->LocalScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, BackAndForthLoopsPlayForwardThenBackward) {
  box->SetLocalScale({0, 0, 0});
  TweenHandle pulse = Tweens::Play(Tweens::ScaleTo(*box, 1.0f, 1.0f).SetLoops(-1, LoopType::BackAndForth));
  std::vector<float> samples;
  for (int i = 0; i < 8; ++i) {
    Frames(30);
    samples.push_back(std::round(box->LocalScale().y * 1000) / 1000);
  }
  EXPECT_EQ(samples, (std::vector<float>{0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0}));
  EXPECT_TRUE(pulse.IsActive()) << "without end";
  pulse.Kill();
  EXPECT_FALSE(pulse.IsActive());

  // Two finite cycles end where they started; restart loops end at the target.
  int done = 0;
  box->SetLocalScale({1, 1, 1});
  Tweens::Play(
      Tweens::ScaleAxisTo(*box, TweenAxis::X, 2, 0.5f).SetLoops(2, LoopType::BackAndForth).OnComplete([&] {
        ++done;
      }));
  Tweens::Play(Tweens::LocalMoveAxisTo(*box, TweenAxis::Z, 4, 0.25f).SetLoops(3));
  Frames(119);
  EXPECT_EQ(done, 0);
  Frames(2);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(box->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(box->LocalPosition().z, 4);
}

TEST_F(Tweening, UnscaledChainRunsWhileTheGameIsStopped) {
  Transform& title = Find("Hud/Title")->GetTransform();
  int done = 0;
  TweenChain bounce;
  bounce.Then(Tweens::LocalMoveAxisTo(title, TweenAxis::Y, 80, 3).SetEase(Ease::OutBounce).SetUnscaled())
      .Then(Tweens::LocalMoveAxisTo(title, TweenAxis::Y, 725, 3).SetEase(Ease::OutBounce).SetUnscaled())
      .OnComplete([&] { ++done; });
  Time::SetTimeScale(0);
  Tweens::Play(std::move(bounce));
  Frames(90);  // 1.5 s: half-way through the out-bounce from 400 to 80
  EXPECT_NEAR(title.LocalPosition().y, 400 + (80 - 400) * EaseValue(Ease::OutBounce, 0.5f), 0.5f);
  Frames(90);
  EXPECT_NEAR(title.LocalPosition().y, 80, 1e-3f);
  Frames(180);
  EXPECT_NEAR(title.LocalPosition().y, 725, 1e-3f);
  EXPECT_EQ(done, 1);

  // A scaled step holds the chain at time scale 0: the unscaled step after it never starts.
  box->SetLocalScale({1, 1, 1});
  TweenChain pop;
  pop.Then(Tweens::ScaleTo(*box, 0.8f, 2)).Then(Tweens::ScaleTo(*box, 3.0f, 3).SetUnscaled());
  Tweens::Play(std::move(pop));
  Frames(600);
  EXPECT_EQ(box->LocalScale(), (Vec3{1, 1, 1}));
  Time::SetTimeScale(1);
  Frames(120);  // the scaled step ends at exactly 2 s, the unscaled one begins there
  EXPECT_NEAR(box->LocalScale().x, 0.8f, 1e-4f);
  Frames(90);
  EXPECT_NEAR(box->LocalScale().x, 0.8f + (3.0f - 0.8f) * 0.5f, 1e-3f);
}

TEST_F(Tweening, ChainStepsJoinAndRotationsTakeTheShortestWay) {
  box->SetLocalEulerAngles({0, 350, 0});
  std::vector<std::string> order;
  TweenChain wobble;
  wobble.Then(Tweens::LocalRotateTo(*box, {0, 10, 0}, 0.2f))
      .With(Tweens::ScaleTo(*box, 2.0f, 0.4f))
      .ThenCall([&] { order.push_back("between"); })
      .Then(Tweens::LocalRotateTo(*box, {0, 0, 0}, 0.2f).OnComplete([&] { order.push_back("last"); }));
  Tweens::Play(std::move(wobble));
  Frames(6);  // 0.1 s: half-way from 350 to 10 through 0
  float yaw = box->LocalEulerAngles().y;
  EXPECT_NEAR(yaw > 180 ? yaw - 360 : yaw, 0, 0.01f);
  Frames(12);  // 0.3 s: the rotation is done, the joined scale is not, so the chain waits
  EXPECT_NEAR(box->LocalEulerAngles().y, 10, 0.01f);
  EXPECT_TRUE(order.empty());
  Frames(12);
  EXPECT_EQ(order, (std::vector<std::string>{"between"}));
  Frames(12);
  EXPECT_EQ(order, (std::vector<std::string>{"between", "last"}));
}

TEST_F(Tweening, FadeKillAndDestroyedTargets) {
  auto* fader = Get<Image>("Hud/Fader");
  int done = 0;
  Tweens::Play(Tweens::FadeTo(*fader, 1, 2.5f).OnComplete([&] { ++done; }));
  Frames(75);
  EXPECT_NEAR(fader->Opacity(), 0.5f, 1e-4f);
  EXPECT_TRUE(Tweens::IsTweening(fader->GetGameObject()));
  // Kill with completion jumps to the end and calls back; a plain kill just stops.
  EXPECT_EQ(Tweens::Kill(fader->GetGameObject(), true), 1);
  EXPECT_EQ(fader->Opacity(), 1);
  EXPECT_EQ(done, 1);
  Tweens::Play(Tweens::FadeTo(*fader, 0, 1).OnComplete([&] { ++done; }));
  Frames(30);
  Tweens::Kill(fader->GetGameObject());
  Frames(60);
  EXPECT_NEAR(fader->Opacity(), 0.5f, 1e-4f);
  EXPECT_EQ(done, 1);

  // Destroyed targets end their tweens and chains quietly, without callbacks or errors.
  Tweens::Play(Tweens::MoveTo(*box, {5, 0, 0}, 1).OnComplete([&] { ++done; }));
  TweenChain chain;
  chain.Then(Tweens::ScaleTo(*box, 2.0f, 1)).OnComplete([&] { ++done; });
  Tweens::Play(std::move(chain));
  Frames(10);
  Destroy(&box->GetGameObject());
  Frames(120);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(done, 2) << "the chain itself completes; its destroyed step does not call back";
  for (const LogLine& l : Log::Captured()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}
}  // namespace
