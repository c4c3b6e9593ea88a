#include "frontend/loading_bar.h"

#include <cmath>

#include "frontend/game_config.h"

void FillLoadingBar(Image& bar, float ratePerSecond, Text* percentage) {
  if (bar.FillAmount() <= 1) bar.SetFillAmount(bar.FillAmount() + ratePerSecond * Time::DeltaTime());
  if (percentage) percentage->text = std::to_string(int(std::trunc(bar.FillAmount() * 100))) + "%";
}

namespace {
// The three-second wait of the bars that only fill.
Sequence WaitThreeSeconds() { co_await Wait(3.0f); }
}  // namespace

// ---------------------------------------------------------------- startLoading

void startLoading::Start() {
  Time::SetTimeScale(1);
  CallLater("ShowPrivecy", kPrivacyDelay);
}

void startLoading::Update() { FillLoadingBar(*loadingBar, kRate, nullptr); }

void startLoading::ShowPrivecy() { PrivacyPanel->SetActive(true); }

void startLoading::OnAccept() {
  PrivacyPanel->SetActive(false);
  CallLater("ShowScene", kLeaveDelay);
}

void startLoading::ShowScene() { LoadScene("MenuScene"); }

void startLoading::OnClickprivecy() { GameConfig::OpenPage(GameConfig::PrivacyPolicyPage); }

void startLoading::Describe(ClassInfo<startLoading>& c) {
  c.Inherit<Behaviour>()
      .Field("loadingBar", &startLoading::loadingBar)
      .Field("PrivacyPanel", &startLoading::PrivacyPanel)
      .Op("ShowPrivecy", &startLoading::ShowPrivecy)
      .Op("OnAccept", &startLoading::OnAccept)
      .Op("ShowScene", &startLoading::ShowScene)
      .Op("OnClickprivecy", &startLoading::OnClickprivecy);
}
REGISTER_CLASS(startLoading);

// ---------------------------------------------------------------- LoadingScene

Sequence LoadingScene::LoadAfterWait() {
  co_await Wait(3.0f);
  load = Runtime::Get().LoadSceneInBackground("MainMenu");
}

void LoadingScene::Start() {
  StartSequence(LoadAfterWait());
  Time::SetTimeScale(1);
}

void LoadingScene::Update() { FillLoadingBar(*loadingBar, 0.5f, &*percentage); }

void LoadingScene::Describe(ClassInfo<LoadingScene>& c) {
  c.Inherit<Behaviour>()
      .Field("loadingBar", &LoadingScene::loadingBar)
      .Field("percentage", &LoadingScene::percentage);
}
REGISTER_CLASS(LoadingScene);

// ---------------------------------------------------------------- Loading, GameLoading

void Loading::Start() { StartSequence(WaitThreeSeconds()); }

void Loading::Update() { FillLoadingBar(*loadingBar, 0.5f, &*loadingText); }

void Loading::Describe(ClassInfo<Loading>& c) {
  c.Inherit<Behaviour>()
      .Field("loadingBar", &Loading::loadingBar)
      .Field("loadingText", &Loading::loadingText);
}
REGISTER_CLASS(Loading);

void GameLoading::Start() {
  StartSequence(WaitThreeSeconds());
  Time::SetTimeScale(1);
}

void GameLoading::Update() { FillLoadingBar(*loadingBar, 0.3f, &*percentage); }

void GameLoading::Describe(ClassInfo<GameLoading>& c) {
  c.Inherit<Behaviour>()
      .Field("loadingBar", &GameLoading::loadingBar)
      .Field("percentage", &GameLoading::percentage);
}
REGISTER_CLASS(GameLoading);

// ---------------------------------------------------------------- EvrLoader

void EvrLoader::Start() { Instantiate(Environment, GetTransform().Position(), GetTransform().Rotation()); }

void EvrLoader::Describe(ClassInfo<EvrLoader>& c) {
  c.Inherit<Behaviour>().Field("Environment", &EvrLoader::Environment);
}
REGISTER_CLASS(EvrLoader);
