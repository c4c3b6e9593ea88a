// Turns its object parallel to the main camera at draw time, in the frame's render phase, after
// every camera has followed what moved: a flat marker over a head (an enemy's health bar) then
// reads full width from any angle instead of edge-on. The object keeps its own local scale, so a
// bar that shrinks along its x still shrinks across the screen.
//
// Only markers the main camera may see are turned: one out of its view keeps its last facing until
// it comes into view, and is turned on that frame, before anything is drawn. A marker whose camera
// and parent have not turned since it last faced the camera still faces it and is not turned again.
// The markers are kept in one list by the render phase, so a scene of a thousand enemies walks
// that list rather than a thousand behaviours.
#pragma once

#include <cstddef>

#include "platform/engine.h"

class FaceCamera : public Behaviour {
 public:
  void OnEnable() override;   // joins the render phase's list
  void OnDisable() override;  // leaves it
  static void Describe(ClassInfo<FaceCamera>& c);

 private:
  friend class FaceCameraSystem;
  size_t slot_ = ~size_t{0};  // its place in the list while enabled
};
