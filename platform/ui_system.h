// The widgets' frame phase, for the engine layer and its tests: layout, hit-testing, pointer
// callbacks from the input phase, and the hand-over of widgets and GUI draws to the backend.
// Behaviours use ui.h.
#pragma once

#include "platform/runtime.h"
#include "platform/ui.h"

// ---------------------------------------------------------------- system

// A widget as the backend draws it.
struct WidgetDraw {
  const Graphic* graphic = nullptr;  // an Image or a Text (dynamic_cast to tell)
  ScreenRect rect;                   // pixels, y up
  float scale = 1;                   // screen pixels per canvas unit (text size, borders)
};

struct UiFrame {
  int screenWidth = 0, screenHeight = 0;
  std::vector<WidgetDraw> widgets;  // draw order, bottom first
  const std::vector<GuiDraw>* gui = nullptr;
};

// Lays widgets out, hit-tests pointers, delivers pointer callbacks from the input system's pointers
// (mouse and touches) in the input phase, and hands the widgets and GUI draws to the backend.
class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Runtime& runtime);
  ~UiSystem() override;

  // The top-most shown graphic with raycastTarget whose rectangle holds `screen` (pixels, y up),
  // inside an enabled canvas; nullptr when none. Layout is refreshed at most once per frame and
  // when widgets are enabled or disabled, so a move made in this frame counts from the next one.
  Graphic* HitTest(Vec2 screen);
  GameObject* HitObject(Vec2 screen);
  // Every shown widget, in draw order, with its rectangle (refreshed as HitTest says).
  const std::vector<WidgetDraw>& Widgets();

  // Presses the button on `object` as a user would: it must be shown in the hierarchy, inside an
  // enabled canvas and interactable. Returns "" when it fired, else what failed.
  Status Click(GameObject& object);

  // Delivers a pointer change now (the input phase does this from the input system).
  void PointerDown(int pointerId, Vec2 position);
  void PointerMove(int pointerId, Vec2 position);
  // A canceled pointer (a touch the system took away) goes up without a click.
  void PointerUp(int pointerId, Vec2 position, bool canceled = false);

  // Registration by the components' OnEnable / OnDisable.
  void Add(Canvas& c);
  void Remove(Canvas& c);
  void Add(Graphic& g);
  void Remove(Graphic& g);
  void LayoutChanged() { ++generation_; }

  std::vector<GuiDraw>& GuiDraws() { return guiDraws_; }

  void BeforeUpdate() override;  // pointer callbacks from this frame's input
  void Render() override;        // starts the frame's GUI pass (clears the draws)
  void EndOfFrame() override;    // draws through the rendering backend, if any

 private:
  struct Pointer {
    Vec2 position;
    Vec2 pressPosition;
    bool down = false;
    Ref<GameObject> hovered;     // the hit object under it
    Ref<GameObject> downTarget;  // receivers chosen when it went down
    Ref<GameObject> upTarget;
    Ref<GameObject> clickTarget;
    Ref<GameObject> dragTarget;
  };
  void Refresh();
  void Rebuild();
  Pointer& PointerState(int pointerId);

  Runtime& runtime_;
  std::vector<Canvas*> canvases_;
  size_t graphicCount_ = 0;
  std::vector<WidgetDraw> widgets_;
  uint64_t generation_ = 1, builtGeneration_ = 0, builtFrame_ = ~0ull;
  std::vector<std::pair<int, Pointer>> pointers_;
  std::vector<GuiDraw> guiDraws_;
  std::unordered_map<const ClassInfoBase*, uint8_t> kinds_;  // layout role of each component class
};
