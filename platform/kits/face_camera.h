// Turns its object to face the main camera every frame, after the camera has moved: a flat
// marker over a head (an enemy's health bar) then reads full width from any angle instead of
// edge-on. The object keeps its own local scale, so a bar that shrinks along its x still
// shrinks across the screen. A marker whose camera and parent have not turned since it last faced
// the camera still faces it and is not turned again.
#pragma once

#include "platform/engine.h"

class FaceCamera : public Behaviour {
 public:
  void AfterUpdate() override;
  static void Describe(ClassInfo<FaceCamera>& c);

 private:
  bool facing_ = false;  // turned to the camera at facedCamera_, its parent then at facedParent_
  Quat facedCamera_, facedParent_;
};
