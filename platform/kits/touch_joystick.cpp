/*
 * Turns one finger into a stick value. Update claims a finger that has just landed in the area,
 * moves the base under it, then measures the push from that landing point each frame until the
 * finger lifts or vanishes, or the component is disabled; Release then resets it all.
 */
#include "platform/kits/touch_joystick.h"

#include "platform/input.h"
#include "platform/rendering.h"

// With radius 90 and dead zone 0.15, a thumb 51.75 pixels to the right pushes 0.575, and (0.575 -
// 0.15) / 0.85 gives (0.5, 0).
Vec2 TouchJoystick::ValueFor(Vec2 offset, float radius, float deadZone) {
  float length = offset.Length();
  if (radius <= 0 || length <= 0) return {};
  float push = std::min(length / radius, 1.0f);
  if (push <= deadZone) return {};
  float scaled = deadZone < 1 ? (push - deadZone) / (1 - deadZone) : 0;
  return offset / length * scaled;
}

void TouchJoystick::Start() {
  if (auto* rect = GetComponent<RectTransform>()) restPosition_ = rect->AnchoredPosition();
}

void TouchJoystick::Place(Vec2 screen) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  // Anchored positions are canvas units from the anchor; move by the screen offset from the
  // current centre so that any anchor works.
  Vec2 centre = rect->ScreenRectangle().Center();
  rect->SetAnchoredPosition(rect->AnchoredPosition() + (screen - centre));
}

void TouchJoystick::Update() {
  const std::vector<Touch>& touches = Input::Touches();
  if (fingerId_ < 0) {
    for (const Touch& t : touches) {
      // Only a touch that begins here is taken, so a finger sliding in from elsewhere never grabs
      // the stick.
      if (t.phase != TouchPhase::Began || t.position.x > areaWidth * float(Screen::Width())) continue;
      fingerId_ = t.fingerId;
      origin_ = t.position;
      Place(origin_);
      break;
    }
  }
  if (fingerId_ < 0) return;
  bool found = false;
  for (const Touch& t : touches) {
    if (t.fingerId != fingerId_) continue;
    found = true;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Release();
      return;
    }
    value_ = ValueFor(t.position - origin_, radius, deadZone);
    if (knob) {
      // Only the knob's offset needs clamping here; ValueFor limits the push itself.
      Vec2 offset = t.position - origin_;
      if (offset.Length() > radius) offset = offset / offset.Length() * radius;
      knob->SetAnchoredPosition(offset);
    }
  }
  // A finger can leave the list without an Ended phase being seen; the stick would otherwise stay
  // pushed.
  if (!found) Release();
}

void TouchJoystick::OnDisable() { Release(); }

void TouchJoystick::Release() {
  fingerId_ = -1;
  value_ = {};
  if (knob) knob->SetAnchoredPosition({});
  if (auto* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition(restPosition_);
}

void TouchJoystick::Describe(ClassInfo<TouchJoystick>& c) {
  c.Inherit<Behaviour>()
      .Field("radius", &TouchJoystick::radius)
      .Field("deadZone", &TouchJoystick::deadZone)
      .Field("areaWidth", &TouchJoystick::areaWidth)
      .Field("knob", &TouchJoystick::knob);
}
REGISTER_CLASS(TouchJoystick);
