// A diagnostic probe: reports in the log when something stands within 10 m ahead of its object.
#pragma once

#include "platform/engine.h"

class RaycastTest : public Behaviour {
 public:
  void Update() override;
  static void Describe(ClassInfo<RaycastTest>& c);

 private:
  bool seeing_ = false;  // the last frame's probe hit something
};
