/*
 * Runs the boot screen as two timed steps: Start schedules the privacy panel, and accepting it
 * schedules the menu scene.
 */
#include "frontend/start_loading.h"

#include "common/game_config.h"
#include "frontend/loading_bar.h"

void startLoading::Start() {
  Time::SetTimeScale(1);
  // The call goes by name, so keep this string equal to the one registered in Describe.
  CallLater("ShowPrivecy", kPrivacyDelay);
}

// At 0.5 per second a full bar takes 2 s, the same as kPrivacyDelay; change the two constants
// together.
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
