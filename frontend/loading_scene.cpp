/*
 * Fills a bar while a timed wait leads to the menu load. The two are not linked: at 0.5 per second
 * the bar is full after 2 s, a second before the load begins.
 */
#include "frontend/loading_scene.h"

#include "frontend/loading_bar.h"

Sequence LoadingScene::LoadAfterWait() {
  co_await Wait(3.0f);
  load = Runtime::Get().LoadSceneInBackground("MainMenu");
}

void LoadingScene::Start() {
  StartSequence(LoadAfterWait());
  // The wait counts scaled time, so a time scale of 0 carried over would hold it up.
  Time::SetTimeScale(1);
}

void LoadingScene::Update() { FillLoadingBar(*loadingBar, 0.5f, &*percentage); }

void LoadingScene::Describe(ClassInfo<LoadingScene>& c) {
  c.Inherit<Behaviour>()
      .Field("loadingBar", &LoadingScene::loadingBar)
      .Field("percentage", &LoadingScene::percentage);
}
REGISTER_CLASS(LoadingScene);
