// The car that mission points and managers stop and release: the level's first car (the first of
// the car-entry bridge's cars, the player's car). Stopping sets the car kit's brake to 1; the body is frozen
// (kinematic) or left dynamic as each caller needs.
#pragma once

#include "platform/engine.h"

class CarController;

namespace MissionCar {

// The level's first car beside `self`; nullptr when the level has none.
GameObject* First(const Component& self);
// Sets the car kit's brake input and the body's kinematic flag; false when `car` has no car kit
// (then nothing is changed).
bool Hold(GameObject& car, float brake, bool kinematic);
// Hold on the first car, when there is one.
void HoldFirst(const Component& self, float brake, bool kinematic);
// Takes `object`'s minimap icon off the map at once, when it has one.
void RemoveMinimapIcon(GameObject& object);

}  // namespace MissionCar
