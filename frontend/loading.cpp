/*
 * Drives a bar that only fills. The reset sits in OnEnable, so it repeats with each opening,
 * whereas Start begins the wait.
 */
#include "frontend/loading.h"

#include "frontend/loading_bar.h"

void Loading::OnEnable() {
  loadingBar->SetFillAmount(0);
  loadingText->text = "0%";
}

void Loading::Start() { StartSequence(WaitThreeSeconds()); }

void Loading::Update() { FillLoadingBar(*loadingBar, 0.5f, &*loadingText); }

void Loading::Describe(ClassInfo<Loading>& c) {
  c.Inherit<Behaviour>()
      .Field("loadingBar", &Loading::loadingBar)
      .Field("loadingText", &Loading::loadingText);
}
REGISTER_CLASS(Loading);
