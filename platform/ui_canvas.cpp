// Canvases and rectangles: scale to the screen, anchors, pivot and size.
#include <cmath>

#include "platform/state_field.h"
#include "platform/ui_layout.h"
#include "platform/ui_system.h"

namespace UiLayout {

// Returns nullptr when no runtime exists, so each caller here tests the result before using it.
UiSystem* System() { return Runtime::Exists() ? Runtime::Get().GetSystem<UiSystem>() : nullptr; }

Placement ScreenPlacement(const Canvas& canvas) {
  return {{0, 0, float(Screen::Width()), float(Screen::Height())}, canvas.ScaleFactor()};
}

Placement Child(const GameObject& object, const Placement& parent) {
  return Child(object.GetTransform(), object.GetComponent<RectTransform>(), parent);
}

// Works in screen pixels: the anchors span part of the parent, and sizeDelta and the local
// position are multiplied by the parent's unit. In a 1280 x 720 parent with unit 1, the default
// anchors, pivot and size at local position 0 put the pivot at (640, 360), and the rectangle runs
// from (590, 310) to (690, 410).
Placement Child(const Transform& t, const RectTransform* rt, const Placement& parent) {
  // Without a rectangle the object fills its parent.
  Vec2 anchorMin = rt ? rt->anchorMin : Vec2{0, 0};
  Vec2 anchorMax = rt ? rt->anchorMax : Vec2{1, 1};
  Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  Vec2 sizeDelta = rt ? rt->sizeDelta : Vec2{0, 0};
  Vec3 local = t.LocalPosition();
  Vec3 scale = t.LocalScale();
  const ScreenRect& p = parent.rect;
  float minX = p.x + anchorMin.x * p.width, maxX = p.x + anchorMax.x * p.width;
  float minY = p.y + anchorMin.y * p.height, maxY = p.y + anchorMax.y * p.height;
  float width = (maxX - minX) + sizeDelta.x * parent.unit;
  float height = (maxY - minY) + sizeDelta.y * parent.unit;
  float pivotX = minX + (maxX - minX) * pivot.x + local.x * parent.unit;
  float pivotY = minY + (maxY - minY) * pivot.y + local.y * parent.unit;
  // Scaling comes after the pivot point is fixed, so the widget grows and shrinks around its
  // pivot.
  width *= scale.x;
  height *= scale.y;
  // A negative scale mirrors the widget; its rectangle still spans the same pixels.
  ScreenRect r{pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
  // The corner must move before the sign flips: x 690 with width -100 becomes x 590 with width
  // 100. ScreenRect::Contains would match nothing with a negative width.
  if (r.width < 0) r.x += r.width, r.width = -r.width;
  if (r.height < 0) r.y += r.height, r.height = -r.height;
  // Children get one unit for both axes, so an uneven scale is reduced to its geometric mean: 4 by
  // 1 doubles the unit. The absolute value keeps the root defined when one axis is mirrored.
  float unitScale = std::sqrt(std::fabs(scale.x * scale.y));
  return {r, parent.unit * unitScale};
}

Placement Of(const GameObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  const Transform* parent = object.GetTransform().Parent();
  // Only the outermost canvas takes the screen and its own scale factor. A nested canvas is placed
  // like an ordinary child, which ends the recursion at the root.
  if (canvas && (!parent || !parent->GetGameObject().GetComponentInParent<Canvas>()))
    return ScreenPlacement(*canvas);
  if (!parent) return {{0, 0, float(Screen::Width()), float(Screen::Height())}, 1};
  return Child(object, Of(parent->GetGameObject()));
}

bool CanvasesEnabled(const GameObject& object, const Canvas** blocking) {
  bool any = false;
  if (blocking) *blocking = nullptr;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const Canvas* c : t->GetGameObject().GetComponents<Canvas>()) {
      any = true;
      if (!c->IsActiveAndEnabled()) {
        if (blocking) *blocking = c;
        return false;
      }
    }
  }
  // Reached only when no canvas blocked, so false here means there was none and `blocking` stays
  // nullptr.
  return any;
}

}  // namespace UiLayout

// ---------------------------------------------------------------- canvas

float Canvas::ScaleFactor() const {
  // The floor of 1 keeps a zero or negative reference size out of the division and the logarithm.
  float refW = referenceResolution.x > 1 ? referenceResolution.x : 1;
  float refH = referenceResolution.y > 1 ? referenceResolution.y : 1;
  float byWidth = std::log2(float(Screen::Width()) / refW);
  float byHeight = std::log2(float(Screen::Height()) / refH);
  // Blending the logarithms makes opposite ratios cancel. A 2560 x 720 screen against 1280 x 720
  // gives 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
  return std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

void Canvas::OnEnable() {
  if (UiSystem* s = UiLayout::System()) s->Add(*this);
}
void Canvas::OnDisable() {
  if (UiSystem* s = UiLayout::System()) s->Remove(*this);
}

void Canvas::Describe(ClassInfo<Canvas>& c) {
  c.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}
REGISTER_CLASS(Canvas);

// ---------------------------------------------------------------- rectangle

Vec2 RectTransform::AnchoredPosition() const {
  Vec3 p = GetTransform().LocalPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Vec3 p = GetTransform().LocalPosition();
  // Keeps z, which the layout does not use.
  GetTransform().SetLocalPosition({position.x, position.y, p.z});
}

// Walks up the tree on each call instead of reading the widget list, so it reflects moves made
// earlier in the same frame.
ScreenRect RectTransform::ScreenRectangle() const { return UiLayout::Of(GetGameObject()).rect; }

void RectTransform::OnEnable() {
  if (UiSystem* s = UiLayout::System()) s->LayoutChanged();
}
void RectTransform::OnDisable() {
  if (UiSystem* s = UiLayout::System()) s->LayoutChanged();
}

void RectTransform::Describe(ClassInfo<RectTransform>& c) {
  c.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
REGISTER_CLASS(RectTransform);
