// SceneLink: a button's way into another scene by name (the main menu's way to the mission menu
// and back), for scenes whose controllers have no operation of their own for it.
#pragma once

#include <string>

#include "platform/engine.h"

class SceneLink : public Behaviour {
 public:
  std::string sceneName;  // the scene that LoadLinkedScene loads, replacing the current one

  void LoadLinkedScene();

  static void Describe(ClassInfo<SceneLink>& c);
};
