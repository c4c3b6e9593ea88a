// Widgets the user operates: buttons and sliders.
#include <cmath>

#include "platform/state_field.h"
#include "platform/ui_layout.h"

bool Selectable::IsInteractable() const {
  // Canvases are not consulted: hit-testing already leaves out widgets under a disabled canvas,
  // and UiSystem::Click checks for one itself.
  return interactable && IsActiveAndEnabled() && !IsDestroyPending();
}

void Selectable::Describe(ClassInfo<Selectable>& c) {
  c.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
}

// ---------------------------------------------------------------- button

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Describe(ClassInfo<Button>& c) {
  c.Inherit<Selectable>().Field("onClick", &Button::onClick).Op("Press", &Button::Press);
}
REGISTER_CLASS(Button);

// ---------------------------------------------------------------- slider

float Slider::Constrain(float value) const {
  // Sorting the bounds lets a slider run backwards. With minValue 10 and maxValue 0 the range is
  // still 0..10, while the left edge stands for 10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = Clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValueWithoutNotify(float value) {
  if (std::isnan(value)) {
    Log::Warning("UI", DebugName() + ": slider value NaN ignored");
    return;
  }
  value_ = Constrain(value);
}

void Slider::SetValue(float value) {
  float before = value_;
  SetValueWithoutNotify(value);
  // Compares the constrained results, so dragging beyond an end, or within the same whole number,
  // calls nothing.
  if (value_ != before) onValueChanged.Invoke();
}

float Slider::NormalizedValue() const {
  // Equal bounds would divide by zero. With reversed bounds both differences change sign: value 5
  // between 10 and 0 gives -5 / -10 = 0.5.
  return maxValue == minValue ? 0.0f : Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetFromPointer(Vec2 position) {
  if (!IsInteractable()) return;
  ScreenRect r = UiLayout::Of(GetGameObject()).rect;
  if (r.width <= 0) return;
  // With the rectangle at x 100 and 200 wide, a pointer at x 150 gives t = 0.25, which is 2.5 on a
  // 0..10 slider, or 3 with whole numbers.
  float t = Clamp01((position.x - r.x) / r.width);
  SetValue(Lerp(minValue, maxValue, t));
}

// Data sets the value before (or after) its bounds; constrain it once they are all read.
void Slider::OnCreate() { value_ = Constrain(value_); }

void Slider::OnPointerDown(const PointerEvent& event) { SetFromPointer(event.position); }
void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event.position); }

void Slider::Describe(ClassInfo<Slider>& c) {
  c.Inherit<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("onValueChanged", &Slider::onValueChanged);
  // Writing the property does not call onValueChanged; the SetValue operation below does.
  PropertyField(c, "value", &Slider::Value, &Slider::SetValueWithoutNotify);
  c.Op("SetValue", &Slider::SetValue);
}
REGISTER_CLASS(Slider);
