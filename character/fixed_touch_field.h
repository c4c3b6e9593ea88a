// The drag area that turns the character's camera: a widget that, while a pointer is held on it,
// reports how far that pointer moved since the last frame.
#pragma once

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

class FixedTouchField : public Behaviour, public PointerDownHandler, public PointerUpHandler {
 public:
  Vec2 TouchDist;   // pixels moved since the last frame; (0, 0) while not pressed
  Vec2 PointerOld;  // where the pointer was last frame
  int PointerId = 0;
  bool Pressed = false;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Update() override;
  static void Describe(ClassInfo<FixedTouchField>& c);
};
