/*
 * Polls the distance between the pursuer and the player's car each frame. The first catch latches
 * a flag, shows the message, starts the fade and hands over to a timed sequence that loads the
 * scene again.
 */
#include "combat/ai_manager.h"

#include <string>

#include "combat/level_flow.h"
#include "common/level_cast.h"
#include "common/scene_lookup.h"
#include "progress/g_data.h"

namespace {
constexpr std::string_view kTag = "AIManager";
}

void AIManager::Update() {
  if (caught_ || !AICar) return;
  const GameObject* car = SceneLookup::Required(SceneLookup::FindBeside<LevelCast>(*this)).PlayerCar();
  if (!car) return;
  if (Distance(AICar->GetTransform().Position(), car->GetTransform().Position()) > kCatchDistance) return;
  // Latched at once because the sequence waits reloadDelay seconds while Update may go on running;
  // without it, each frame in range would start another reload.
  caught_ = true;
  if (caughtText) caughtText->text = "Caught!";
  if (caughtPanel) caughtPanel->SetActive(true);
  SceneLookup::Required(SceneLookup::FindBeside<LevelFlow>(*this)).FadeScreen();
  StartSequence(Reload());
}

// The load replaces the scene within frames, so it waits until the fade covers the screen.
Sequence AIManager::Reload() {
  co_await Wait(reloadDelay);
  // The level number is only logged, as 0 when there is no GData instance; the load below goes by
  // scene name.
  Log::Info(kTag, std::to_string(GData::Instance ? GData::Instance->Open_Current_Level : 0));
  SceneLookup::Required(SceneLookup::FindBeside<LevelFlow>(*this)).ShowLoadingPanel();
  Runtime::Get().LoadSceneInBackground("Gameplay");
}

void AIManager::Describe(ClassInfo<AIManager>& c) {
  c.Inherit<Behaviour>()
      .Field("AICar", &AIManager::AICar)
      .Field("caughtPanel", &AIManager::caughtPanel)
      .Field("caughtText", &AIManager::caughtText)
      .Field("reloadDelay", &AIManager::reloadDelay)
      .Op("Caught", &AIManager::Caught);
}
REGISTER_CLASS(AIManager);
