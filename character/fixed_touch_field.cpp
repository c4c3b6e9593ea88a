#include "character/fixed_touch_field.h"

void FixedTouchField::OnPointerDown(const PointerEvent& event) {
  Pressed = true;
  PointerId = event.pointerId;
  PointerOld = event.position;
}

void FixedTouchField::OnPointerUp(const PointerEvent& /*event*/) { Pressed = false; }

void FixedTouchField::Update() {
  if (!Pressed) {
    TouchDist = {0, 0};
    return;
  }
  // The pressing finger is followed by its id, not by its place in the touch list, which
  // shifts as other fingers lift; a mouse press (negative id) follows the mouse.
  Vec2 now = Input::MousePosition();
  for (const Touch& touch : Input::Touches()) {
    if (touch.fingerId == PointerId) {
      now = touch.position;
      break;
    }
  }
  TouchDist = now - PointerOld;
  PointerOld = now;
}

void FixedTouchField::Describe(ClassInfo<FixedTouchField>& c) {
  c.Inherit<Behaviour>()
      .Field("TouchDist", &FixedTouchField::TouchDist)
      .Field("PointerOld", &FixedTouchField::PointerOld)
      .Field("PointerId", &FixedTouchField::PointerId)
      .Field("Pressed", &FixedTouchField::Pressed);
}
REGISTER_CLASS(FixedTouchField);
