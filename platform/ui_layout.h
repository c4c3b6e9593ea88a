// Shared by the widget sources: where a widget's rectangle lies and which canvases hold it.
#pragma once

#include "platform/ui.h"
#include "platform/ui_system.h"

namespace UiLayout {
// Screen pixels per canvas unit below `object` and its rectangle on screen. An object outside any
// canvas measures against the whole screen.
struct Placement {
  ScreenRect rect;
  float unit = 1;
};
Placement Of(const GameObject& object);
// The child's placement inside its parent's (`object` is the child; it may have no RectTransform).
Placement Child(const GameObject& object, const Placement& parent);
// The same with the child's RectTransform already found (nullptr: none).
Placement Child(const Transform& transform, const RectTransform* rect, const Placement& parent);
// The root canvas's placement: the screen.
Placement ScreenPlacement(const Canvas& canvas);
// Every canvas on `object` and above it is active and enabled, and there is one. On failure
// `blocking` is the first canvas that is not (nullptr when there is no canvas at all).
bool CanvasesEnabled(const GameObject& object, const Canvas** blocking = nullptr);
UiSystem* System();
}  // namespace UiLayout
