// What a moving car does to the character bodies in its way. A character capsule (or the kinematic
// capsule of a fighter walked by its agent) is moved only by its owner, so to the car's dynamic
// body it is as solid as a wall: a fighter standing at
// the bumper would hold a car at full throttle. Before each physics step the car shoves every
// character just ahead of its bumper (behind it while backing up) sideways out of its path, to
// the side the character already leans to, so the car drives on and the character is brushed
// aside.
#pragma once

#include <optional>
#include <vector>

#include "platform/kits/car_shoves.h"
#include "platform/physics.h"

class CarController;

// The car body's footprint in its own frame: its box collider where it has one, else the wheels'
// span widened by the wheel radius.
CarFootprint FootprintOf(const CarController& car);

// The metres from the front bumper of `car` to the nearest walking body in its path within
// `reach` metres (as wide as the car, plus the walker's radius and a little clearance; 0 for one
// at or behind the bumper), or nothing. A car carried along its way as a kinematic body, which
// the physics does not stop, asks this to stop for them.
std::optional<float> WalkerAhead(const CarController& car, const CarFootprint& footprint, float reach);

// Shoves the characters in the path of `car` going `forwardMs` (m/s along its forward axis,
// negative backing up) through the next `dt` seconds; `pushing` is the way its pedals drive it
// (1 forward, -1 back, 0 neither), which counts while it hardly moves. Returns those it moved
// (serial left 0).
std::vector<CarShove> ShoveCharactersFromPath(CarController& car, const CarFootprint& footprint,
                                              float forwardMs, int pushing, float dt);
