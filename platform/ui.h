// Screen widgets: canvases, rectangles with anchors, images, texts, buttons, sliders, pointer
// callbacks and hit-testing, and the immediate-mode GUI pass that draws textures in rectangles.
// Everything works headless; the state is plain fields that tests and the console's `tree` read.
//
// Sections: geometry · canvas · rectangle · pointer callbacks · graphics (image, text) ·
// selectables (button, slider) · immediate-mode GUI · system.
//
// Coordinates: widget rectangles and pointer positions are screen pixels with (0, 0) at the bottom
// left and y up. Immediate-mode GUI rectangles count y from the top (GuiRect). Widget sizes and
// offsets are in canvas units: reference pixels of the canvas (1280 x 720), scaled to the screen.
// Draw order: canvases by sortingOrder, then scene order; inside a canvas, parents before their
// children and earlier siblings before later ones. The last drawn is the top-most.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/texture.h"

// ---------------------------------------------------------------- geometry

struct ScreenRect {
  float x = 0, y = 0;           // bottom-left corner, pixels
  float width = 0, height = 0;  // pixels, >= 0
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const ScreenRect&) const = default;
};

// ---------------------------------------------------------------- canvas

// The root of a widget tree drawn over the screen. Disabling the canvas hides and disables input
// for everything below it, without touching the objects' active flags.
class Canvas : public Behaviour {
 public:
  Vec2 referenceResolution = {1280, 720};  // canvas units spanning the screen
  // 0: scale by width, 1: by height, between: a geometric blend (0.5 keeps the area's balance).
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher canvases draw over lower ones

  // Screen pixels per canvas unit for the current screen size.
  float ScaleFactor() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<Canvas>& c);
};

// ---------------------------------------------------------------- rectangle

// A widget's rectangle inside its parent's rectangle (the screen for a canvas's children). The
// anchored position is the object's local position (x, y) in canvas units, so moving or scaling the
// transform (tweens included) moves or scales the widget. An object without a RectTransform below
// a canvas fills its parent's rectangle.
class RectTransform : public Behaviour {
 public:
  Vec2 anchorMin = {0.5f, 0.5f};  // fractions of the parent rectangle, 0..1
  Vec2 anchorMax = {0.5f, 0.5f};
  Vec2 pivot = {0.5f, 0.5f};    // fraction of this rectangle that the position places
  Vec2 sizeDelta = {100, 100};  // canvas units added to the anchors' span

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // The rectangle on screen now (computed from the tree; cheap enough for occasional calls).
  ScreenRect ScreenRectangle() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<RectTransform>& c);
};

// ---------------------------------------------------------------- pointer callbacks

// A pointer: the mouse (id -1 left, -2 right, -3 middle button) or a touch (its finger id, >= 0).
struct PointerEvent {
  int pointerId = -1;
  Vec2 position;                // pixels, y up
  Vec2 delta;                   // pixels moved since the last event of this pointer
  Vec2 pressPosition;           // where the pointer went down
  Ref<GameObject> pressTarget;  // the object that got the down event, if any
};

// Behaviours implement the callbacks they want. An event goes to the hit widget's object, or to
// the nearest ancestor that has a behaviour implementing it (so a button's label passes clicks on
// to the button); only active and enabled behaviours receive it.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class PointerUpHandler {  // goes to the object that got the down event, wherever the pointer is
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& event) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& event) = 0;
};
// Down and up on the same receiver.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};
// Moves of a pointer while it is down; goes to the object that got the down event.
class PointerDragHandler {
 public:
  virtual ~PointerDragHandler() = default;
  virtual void OnDrag(const PointerEvent& event) = 0;
};

// ---------------------------------------------------------------- graphics

// A drawn widget. With `raycastTarget` it takes pointer input and blocks what lies under it.
class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  float Opacity() const { return color.a; }
  void SetOpacity(float alpha) { color.a = Clamp01(alpha); }
  // Drawn now: enabled, its object active in the hierarchy, under a canvas whose every canvas
  // ancestor is enabled.
  bool IsShown() const;
  Canvas* GetCanvas() const;  // the nearest canvas above or on its object; nullptr if none
  ScreenRect Rect() const;    // on screen now

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(ClassInfo<Graphic>& c);
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <>
struct EnumNames<ImageType> {
  static std::string TypeName() { return "image type"; }
  static std::vector<std::pair<const char*, int>> Values() {
    return {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}};
  }
};
template <>
struct EnumNames<FillMethod> {
  static std::string TypeName() { return "fill method"; }
  static std::vector<std::pair<const char*, int>> Values() {
    return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
  }
};

// A sprite (or a plain rectangle of its colour). A Filled image shows the part given by its fill
// amount: from the left/bottom for Horizontal/Vertical with origin 0, from the right/top with 1;
// radial fills sweep from `fillOrigin` (0 bottom, 1 right, 2 top, 3 left).
class Image : public Graphic {
 public:
  SpriteAsset sprite;
  ImageType type = ImageType::Simple;  // "imageType" in data ("type" names the component)
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float FillAmount() const { return fillAmount_; }
  // Kept within 0..1: larger values give 1, smaller ones 0, NaN keeps the current amount.
  void SetFillAmount(float amount);
  const Texture* GetTexture() const { return LoadTexture(sprite); }
  void SetSprite(const SpriteAsset& s) { sprite = s; }
  std::string SpriteName() const { return sprite.name; }

  static void Describe(ClassInfo<Image>& c);

 private:
  float fillAmount_ = 1;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
template <>
struct EnumNames<TextAnchor> {
  static std::string TypeName() { return "text anchor"; }
  static std::vector<std::pair<const char*, int>> Values() {
    return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
  }
};

// A text label; the window draws it with the UI font at `fontSize` canvas units.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;  // canvas units, 1..300
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  static void Describe(ClassInfo<Text>& c);
};

// ---------------------------------------------------------------- selectables

// A widget the user operates. Not interactable: it still blocks pointers (it is drawn) but ignores
// them. Its graphic is the Graphic on its own object unless `targetGraphic` names another.
class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  // Interactable, active and enabled: would answer a pointer now.
  bool IsInteractable() const;
  static void Describe(ClassInfo<Selectable>& c);
};

class Button : public Selectable, public PointerClickHandler {
 public:
  EventList onClick;  // called in order on each click

  // Fires `onClick` when interactable (else nothing). Returns whether it fired.
  bool Press();
  void OnPointerClick(const PointerEvent& event) override;
  static void Describe(ClassInfo<Button>& c);
};

// A value between `minValue` and `maxValue`, set by code or by pressing and dragging along its
// rectangle (left to right).
class Slider : public Selectable, public PointerDownHandler, public PointerDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  EventList onValueChanged;  // called when Value changes (not by SetValueWithoutNotify)

  float Value() const { return value_; }
  // Clamped to [min, max] (and rounded when whole numbers); NaN keeps the current value.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;  // 0..1 (0 when min == max)
  void OnCreate() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  static void Describe(ClassInfo<Slider>& c);

 private:
  float Constrain(float value) const;
  void SetFromPointer(Vec2 position);
  float value_ = 0;
};

// ---------------------------------------------------------------- immediate-mode GUI

// A rectangle of the immediate-mode pass: pixels with y counted from the top of the screen.
struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct GuiDraw {
  GuiRect rect;
  const Texture* texture = nullptr;  // never nullptr in the list
  Color color = Color::White();
};

// Called from behaviours' OnGui hooks. The draws of a frame's GUI pass are kept until the next pass.
namespace Gui {
// Queues `texture` stretched over `rect`; a null texture draws nothing.
void DrawTexture(const GuiRect& rect, const Texture* texture, Color tint = Color::White());
void DrawTexture(const GuiRect& rect, const SpriteAsset& sprite, Color tint = Color::White());
// The draws queued since the current frame's GUI pass began (or of the last pass, between frames).
const std::vector<GuiDraw>& Draws();
}  // namespace Gui
