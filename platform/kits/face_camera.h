// Turns its object to face the main camera every frame, after the camera has moved: a flat
// marker over a head (an enemy's health bar) then reads full width from any angle instead of
// edge-on. The object keeps its own local scale, so a bar that shrinks along its x still
// shrinks across the screen. A marker the camera cannot see is left as it is until it comes
// into view (on that frame it faces the camera again), so a crowd off screen costs little.
#pragma once

#include "platform/engine.h"

class FaceCamera : public Behaviour {
 public:
  void AfterUpdate() override;
  static void Describe(ClassInfo<FaceCamera>& c);
};
