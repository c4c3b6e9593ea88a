// Keeps a character turned toward the nearest shown object of a tag (a thug squaring up to the
// hero), about the vertical axis only, until its animation says it is down.
#pragma once

#include <string>

#include "platform/engine.h"

class FaceTag : public Behaviour {
 public:
  // --- designer-set ---
  std::string tag = "Player";
  float turnSpeed = 240.0f;         // degrees per second
  float range = 40.0f;              // metres; farther objects are not watched
  std::string stopBool = "isDead";  // the object's animation bool that ends the facing

  void Update() override;
  static void Describe(ClassInfo<FaceTag>& c);
};
