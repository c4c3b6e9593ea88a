/*
 * Keeps one manager alive across scene loads and lets buttons change the scene.
 */
#include "progress/game_manager.h"

#include "platform/engine.h"

void GameManager::OnCreate() {
  // Leaving before the assignment keeps Instance on the first manager, so its Game_Mode survives
  // loading a scene that brings its own.
  if (Instance) {
    Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  KeepAcrossLoads(&GetGameObject());
}

void GameManager::ChangeScene(const std::string& MyScene) { LoadScene(MyScene); }

void GameManager::Describe(ClassInfo<GameManager>& c) {
  c.Inherit<Behaviour>()
      .Static("Instance", &Instance)
      .Field("Game_Mode", &GameManager::Game_Mode)
      .Field("SelctedLevel", &GameManager::SelctedLevel)
      .Op("ChangeScene", &GameManager::ChangeScene);
}
REGISTER_CLASS(GameManager);
