/*
 * Advances a bar each frame by the shared bar rule; nothing here loads a scene or reacts when the
 * three-second wait ends.
 */
#include "frontend/game_loading.h"

#include "frontend/loading_bar.h"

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
