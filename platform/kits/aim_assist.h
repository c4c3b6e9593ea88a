// The aim assist the hero's weapons share, as phone games give a thumb or eight keys: the nearest
// live target of a tag in front of the hero, within a range and a cone about its facing, that
// nothing solid hides from the hero's eye.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

struct AimCone {
  std::string_view tag;        // what is aimed at
  float range = 0;             // metres, along the ground from the eye to the target's origin
  float halfAngleDegrees = 0;  // either side of the facing, along the ground
  float aimHeight = 1;         // metres above a target's origin that the eye looks for it
  const std::vector<std::string>* downBools = nullptr;  // animation bools that mark a target as down
};

namespace AimAssist {
// Whether `target` is down: its kit health is dead, or its animation has one of `downBools` set.
bool IsDown(GameObject& target, const std::vector<std::string>* downBools);
// The nearest target of `cone` from `eye` (world) for a character facing `facing` (any length,
// only its ground direction counts), seen past the colliders of `self` and triggers; nullptr when
// none is in the cone, in range, up and in sight.
GameObject* NearestTarget(Vec3 eye, Vec3 facing, const AimCone& cone, const GameObject* self);
// The point of `target` that `cone` aims at.
Vec3 AimPoint(const GameObject& target, const AimCone& cone);
// Turns `body` about the vertical axis to face `point`; false when the point is straight above or
// below (or at) the body.
bool TurnToward(Transform& body, Vec3 point);
}  // namespace AimAssist
