// EvrLoader: places one instance of its environment template at its own position and rotation
// when its scene starts.
#pragma once

#include "platform/engine.h"

class EvrLoader : public Behaviour {
 public:
  TemplateAsset Environment;

  void Start() override;
  static void Describe(ClassInfo<EvrLoader>& c);
};
