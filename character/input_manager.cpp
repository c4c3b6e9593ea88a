#include "character/input_manager.h"

#include "character/character.h"

void InputManager::Describe(ClassInfo<InputManager>& c) {
  c.Inherit<Behaviour>()
      .Field("character", &InputManager::character)
      .Field("vertical", &InputManager::vertical)
      .Field("horizontal", &InputManager::horizontal)
      .Field("isMove", &InputManager::isMove)
      .Field("isAim", &InputManager::isAim)
      .Field("isShootHold", &InputManager::isShootHold)
      .Field("debugAimOn", &InputManager::debugAimOn)
      .Field("isCharacterControllable", &InputManager::isCharacterControllable);
}
REGISTER_CLASS(InputManager);
