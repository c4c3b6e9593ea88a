// A camera that keeps turned to the player and, from 3 seconds after it starts, zooms in by a
// degree of field of view every frame until 2 degrees are left.
#pragma once

#include "platform/engine.h"
#include "platform/rendering.h"

class LookAtCamera : public Behaviour {
 public:
  Ref<GameObject> Player;  // designer-set: what the camera looks at

  void Update() override;
  static void Describe(ClassInfo<LookAtCamera>& c);

 private:
  Sequence ZoomStep();
};
