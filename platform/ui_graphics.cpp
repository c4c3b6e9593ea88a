// Drawn widgets: the graphic base, images and texts.
#include <cmath>

#include "platform/state_field.h"
#include "platform/ui_layout.h"
#include "platform/ui_system.h"

// ---------------------------------------------------------------- graphic

bool Graphic::IsShown() const {
  // Disabling a canvas leaves the active flags below it alone, so the canvases above must be
  // checked separately from the object's own state.
  return IsActiveAndEnabled() && !IsDestroyPending() && UiLayout::CanvasesEnabled(GetGameObject());
}

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

ScreenRect Graphic::Rect() const { return UiLayout::Of(GetGameObject()).rect; }

void Graphic::OnEnable() {
  // Registering also raises the system's generation, so the next query rebuilds the widget list
  // with this graphic in it.
  if (UiSystem* s = UiLayout::System()) s->Add(*this);
}
void Graphic::OnDisable() {
  if (UiSystem* s = UiLayout::System()) s->Remove(*this);
}

void Graphic::Describe(ClassInfo<Graphic>& c) {
  c.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  // Writes pass through SetOpacity and are clamped to 0..1, while the alpha inside `color` is
  // exposed as it stands.
  PropertyField(c, "opacity", &Graphic::Opacity, &Graphic::SetOpacity);
  StateField(c, "shown", &Graphic::IsShown);
  c.Op("SetOpacity", &Graphic::SetOpacity);
}

// ---------------------------------------------------------------- image

void Image::SetFillAmount(float amount) {
  // NaN is caught before the clamp because it compares false with both bounds, so a clamp cannot
  // be relied on to bring it into range.
  if (std::isnan(amount)) {
    Log::Warning("UI", DebugName() + ": fill amount NaN ignored");
    return;
  }
  fillAmount_ = Clamp01(amount);
}

void Image::Describe(ClassInfo<Image>& c) {
  c.Inherit<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
  // The amount is private and bound through its setter, so data obeys the same limits as code: 1.7
  // is stored as 1.
  PropertyField(c, "fillAmount", &Image::FillAmount, &Image::SetFillAmount);
  c.Op("SetFillAmount", &Image::SetFillAmount);
}
REGISTER_CLASS(Image);

// ---------------------------------------------------------------- text

void Text::Describe(ClassInfo<Text>& c) {
  c.Inherit<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold);
}
REGISTER_CLASS(Text);
