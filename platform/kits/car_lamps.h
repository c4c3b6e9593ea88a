// A car's lamp glow: the renderer that wears the lamps' material (a car model's trim) shows
// `litMaterial` while someone drives the car and `darkMaterial` while it stands empty. The
// engine switch and the computer driver turn it on and off; the lamps start dark.
#pragma once

#include "platform/engine.h"
#include "platform/rendering.h"

class CarLamps : public Behaviour {
 public:
  Ref<MeshRenderer> glow;     // the renderer whose first material is the lamps'
  MaterialAsset litMaterial;  // with the headlights' emission
  MaterialAsset darkMaterial;

  void SetLit(bool on);
  bool IsLit() const { return lit_; }

  void OnCreate() override;
  static void Describe(ClassInfo<CarLamps>& c);

 private:
  bool lit_ = false;
};
