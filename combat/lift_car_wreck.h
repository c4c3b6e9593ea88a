// LiftCarWreck: a "LiftCar" target that thrown cars have beaten down. Once its health component is
// dead, the car gives way to its wreck (a burnt shell with smoke and fire) where it stands.
#pragma once

#include "platform/engine.h"

class LiftCarWreck : public Behaviour {
 public:
  TemplateAsset wreck;  // made at the car's pose when it dies

  void Update() override;

  static void Describe(ClassInfo<LiftCarWreck>& c);
};
