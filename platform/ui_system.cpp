// The widget system: the draw list, hit-testing, pointer callbacks, clicks from the console, the
// immediate-mode draws and handing the frame's widgets to the backend.
#include "platform/ui_system.h"

#include <algorithm>
#include <unordered_map>

#include "platform/input.h"
#include "platform/input_system.h"
#include "platform/rendering_system.h"
#include "platform/ui_layout.h"

namespace {
// The nearest object from `start` upwards with an active behaviour implementing H.
template <class H>
GameObject* FindReceiver(GameObject* start) {
  for (GameObject* o = start; o;
       o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr) {
    for (const auto& c : o->Components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      // The handler interfaces are not derived from Behaviour, so the dynamic_cast crosses from
      // one base of the object to another. Disabled behaviours are passed over and the search goes
      // on upwards.
      if (b && dynamic_cast<H*>(b) && b->IsActiveAndEnabled() && !b->IsDestroyPending()) return o;
    }
  }
  return nullptr;
}

// Calls `fn` on every active behaviour of `target` implementing H, guarded as hook `hook`.
template <class H, class F>
void Deliver(GameObject* target, const char* hook, F&& fn) {
  // A null target is normal: FindReceiver found nobody, or the remembered object is gone.
  if (!target || target->IsDestroyPending()) return;
  // Receivers are collected before any is called, because a handler may add or remove components
  // and upset a loop over the live list.
  std::vector<Behaviour*> receivers;
  for (const auto& c : target->Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && dynamic_cast<H*>(b)) receivers.push_back(b);
  // Handlers may disable or destroy one another; each is checked when its turn comes.
  for (Behaviour* b : receivers) {
    if (!b->IsActiveAndEnabled() || b->IsDestroyPending()) continue;
    Runtime::Get().Guard(*b, hook, [&] { fn(*dynamic_cast<H*>(b)); });
  }
}
}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {}
UiSystem::~UiSystem() = default;

void UiSystem::Add(Canvas& c) {
  // A canvas is listed once however often it is added.
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
  ++generation_;
}
void UiSystem::Remove(Canvas& c) {
  // Rebuild dereferences each entry, so a canvas has to leave the list when it is disabled.
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end());
  ++generation_;
}
// Graphics are only counted, not stored; Rebuild finds them by walking down from the root
// canvases.
void UiSystem::Add(Graphic&) {
  ++graphicCount_;
  ++generation_;
}
void UiSystem::Remove(Graphic&) {
  if (graphicCount_) --graphicCount_;
  ++generation_;
}

// ---------------------------------------------------------------- the draw list

namespace {
// What a component is to the layout. Classes are sorted once each: a dynamic_cast per component and
// frame would cost more than the whole layout.
enum KindBits : uint8_t { kGraphic = 1, kCanvas = 2, kRect = 4 };
using KindCache = std::unordered_map<const ClassInfoBase*, uint8_t>;
uint8_t KindOf(KindCache& kinds, const Component& c) {
  // The cache key is the class info, so components that share one must also share a C++ class.
  // Only the first of each class pays for the casts.
  auto [it, added] = kinds.try_emplace(&c.Info(), 0);
  if (added) {
    it->second = uint8_t((dynamic_cast<const Graphic*>(&c) ? kGraphic : 0) |
                         (dynamic_cast<const Canvas*>(&c) ? kCanvas : 0) |
                         (dynamic_cast<const RectTransform*>(&c) ? kRect : 0));
  }
  return it->second;
}

struct Builder {
  std::vector<WidgetDraw>& out;
  KindCache& kinds;
  // `place` is the placement of `o` itself. Its graphics are appended before its children are
  // visited, which gives the list its back-to-front order.
  void Visit(const GameObject& o, const UiLayout::Placement& place) {
    for (const auto& c : o.Components()) {
      if (!(KindOf(kinds, *c) & kGraphic)) continue;
      // The kind bit was set by a successful dynamic_cast, so the cheaper static_cast is enough
      // here.
      auto* g = static_cast<const Graphic*>(c.get());
      if (g->IsActiveAndEnabled() && !g->IsDestroyPending()) out.push_back({g, place.rect, place.unit});
    }
    for (const Transform* child : o.GetTransform().Children()) {
      const GameObject& co = child->GetGameObject();
      // Skips the whole subtree, since nothing below an inactive object can be shown.
      if (!co.ActiveInHierarchy() || co.IsDestroyPending()) continue;
      bool hidden = false;
      const RectTransform* rect = nullptr;
      for (const auto& c : co.Components()) {
        uint8_t kind = KindOf(kinds, *c);
        // One disabled canvas on the child hides the child's own graphics and everything below it.
        if ((kind & kCanvas) && !static_cast<const Canvas*>(c.get())->IsActiveAndEnabled()) hidden = true;
        // The first RectTransform not being destroyed supplies the layout, even if it is disabled.
        if ((kind & kRect) && !rect && !c->IsDestroyPending())
          rect = static_cast<const RectTransform*>(c.get());
      }
      if (hidden) continue;
      // Each placement is derived from the parent's, so a full pass computes one per object
      // instead of climbing to the root for each widget as UiLayout::Of does.
      Visit(co, UiLayout::Child(*child, rect, place));
    }
  }
};
}  // namespace

void UiSystem::Rebuild() {
  widgets_.clear();
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_) {
    if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
    const Transform* parent = c->GetTransform().Parent();
    if (parent && parent->GetGameObject().GetComponentInParent<Canvas>()) continue;  // drawn inside its root
    if (std::find(roots.begin(), roots.end(), c) == roots.end()) roots.push_back(c);
  }
  // Ascending order puts higher canvases later in the list, so they are drawn on top and HitTest
  // meets them first.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  Builder builder{widgets_, kinds_};
  for (Canvas* c : roots) {
    // Two canvases on one object would draw it twice; only the first counts.
    if (c != c->GetGameObject().GetComponent<Canvas>()) continue;
    builder.Visit(c->GetGameObject(), UiLayout::ScreenPlacement(*c));
  }
  // These two stamps are what Refresh compares: the list is reused until something raises the
  // generation or a new frame starts.
  builtGeneration_ = generation_;
  builtFrame_ = runtime_.Time().frameCount;
}

void UiSystem::Refresh() {
  // A plain move of a transform need not raise the generation, so within a frame queries may see
  // the positions of the last rebuild.
  if (builtGeneration_ != generation_ || builtFrame_ != runtime_.Time().frameCount) Rebuild();
}

const std::vector<WidgetDraw>& UiSystem::Widgets() {
  Refresh();
  return widgets_;
}

Graphic* UiSystem::HitTest(Vec2 screen) {
  Refresh();
  // Walks the draw order backwards, so the first match is the top-most widget. Graphics without
  // raycastTarget let the pointer through to what lies below.
  for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it)
    if (it->graphic->raycastTarget && it->rect.Contains(screen)) return const_cast<Graphic*>(it->graphic);
  return nullptr;
}

GameObject* UiSystem::HitObject(Vec2 screen) {
  Graphic* g = HitTest(screen);
  return g ? &g->GetGameObject() : nullptr;
}

// ---------------------------------------------------------------- clicks

Status UiSystem::Click(GameObject& object) {
  // The checks run from the object outwards and then to the button, so the failure names the first
  // obstacle found. The path is taken up front because nearly every message uses it.
  std::string path = object.Path();
  if (object.IsDestroyPending()) return Status::Fail("\"" + path + "\" is being destroyed");
  Button* button = object.GetComponent<Button>();
  if (!button) return Status::Fail("\"" + path + "\" has no Button");
  if (!object.ActiveInHierarchy()) {
    const GameObject* inactive = &object;
    // Starts at the object itself and stops at the nearest one switched off, which is the one to
    // name in the message.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
      if (!t->GetGameObject().ActiveSelf()) {
        inactive = &t->GetGameObject();
        break;
      }
    return Status::Fail("\"" + path + "\" is not shown in the hierarchy (\"" + inactive->Path() +
                        "\" is inactive)");
  }
  const Canvas* blocking = nullptr;
  if (!UiLayout::CanvasesEnabled(object, &blocking)) {
    if (!blocking) return Status::Fail("\"" + path + "\" is not inside a canvas");
    return Status::Fail("\"" + path + "\" is inside a disabled canvas (\"" +
                        blocking->GetGameObject().Path() + "\")");
  }
  if (!button->Enabled()) return Status::Fail("\"" + path + "\": its Button is disabled");
  if (!button->interactable) return Status::Fail("\"" + path + "\" is not interactable");
  // Presses the button directly: no pointer events are sent, and a widget covering the button does
  // not stop it.
  button->Press();
  return Status::Ok();
}

// ---------------------------------------------------------------- pointers

UiSystem::Pointer& UiSystem::PointerState(int pointerId) {
  for (auto& [id, p] : pointers_)
    if (id == pointerId) return p;
  // Adding an entry may move the others in memory, so a reference from here holds only until a
  // pointer is added or removed. That is why PointerDown and PointerUp fetch theirs after calling
  // PointerMove.
  pointers_.emplace_back(pointerId, Pointer{});
  return pointers_.back().second;
}

namespace {
PointerEvent MakeEvent(int id, Vec2 position, Vec2 previous, Vec2 pressPosition, GameObject* pressTarget) {
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  e.delta = position - previous;
  e.pressPosition = pressPosition;
  e.pressTarget = pressTarget;
  return e;
}
}  // namespace

void UiSystem::PointerMove(int pointerId, Vec2 position) {
  Pointer& p = PointerState(pointerId);
  // Built before the stored position is overwritten, since the delta is measured from it: from
  // (100, 50) to (110, 50) gives (10, 0).
  PointerEvent e = MakeEvent(pointerId, position, p.position, p.pressPosition, p.downTarget.Get());
  p.position = position;
  GameObject* hit = HitObject(position);
  GameObject* old = p.hovered.Get();
  if (hit != old) {
    GameObject* exitFrom = FindReceiver<PointerExitHandler>(old);
    GameObject* enterTo = FindReceiver<PointerEnterHandler>(hit);
    // Compares receivers, not the widgets hit. Going from a button's background to its label
    // changes the hit object but finds the same receiver, so neither exit nor enter is sent.
    if (exitFrom && exitFrom != FindReceiver<PointerExitHandler>(hit))
      Deliver<PointerExitHandler>(exitFrom, "OnPointerExit",
                                  [&](PointerExitHandler& h) { h.OnPointerExit(e); });
    if (enterTo && enterTo != FindReceiver<PointerEnterHandler>(old))
      Deliver<PointerEnterHandler>(enterTo, "OnPointerEnter",
                                   [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
    p.hovered = hit;
  }
  // Drags go to the target remembered at the press, even when the pointer has left it. A move
  // without displacement sends none.
  if (p.down && e.delta != Vec2{})
    Deliver<PointerDragHandler>(p.dragTarget.Get(), "OnDrag", [&](PointerDragHandler& h) { h.OnDrag(e); });
}

void UiSystem::PointerDown(int pointerId, Vec2 position) {
  // Moving first brings the hover up to date, so enter and exit callbacks come before the down
  // event.
  PointerMove(pointerId, position);
  Pointer& p = PointerState(pointerId);
  GameObject* hit = HitObject(position);
  p.down = true;
  p.pressPosition = position;
  // Each callback is searched for separately and may land on a different ancestor. A Button
  // handles only clicks, so a press on it can give its down event to an object further up.
  p.downTarget = FindReceiver<PointerDownHandler>(hit);
  p.upTarget = FindReceiver<PointerUpHandler>(hit);
  p.clickTarget = FindReceiver<PointerClickHandler>(hit);
  p.dragTarget = FindReceiver<PointerDragHandler>(hit);
  // The move has already reported the displacement, so this event passes the same point twice and
  // has a zero delta.
  PointerEvent e = MakeEvent(pointerId, position, position, position, p.downTarget.Get());
  Deliver<PointerDownHandler>(p.downTarget.Get(), "OnPointerDown",
                              [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void UiSystem::PointerUp(int pointerId, Vec2 position, bool canceled) {
  // Runs while the pointer still counts as down, so a last drag to the release point arrives
  // before the up event.
  PointerMove(pointerId, position);
  Pointer& p = PointerState(pointerId);
  // A release without a press still updates the hover but sends no up or click.
  if (!p.down) return;
  p.down = false;
  PointerEvent e = MakeEvent(pointerId, position, position, p.pressPosition, p.downTarget.Get());
  Deliver<PointerUpHandler>(p.upTarget.Get(), "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* clickAt = FindReceiver<PointerClickHandler>(HitObject(position));
  // The click requires the receiver found at the press, though the exact widget may differ: down
  // on the label and up on the background still clicks. A canceled pointer gets its up event but
  // no click.
  if (clickAt && clickAt == p.clickTarget.Get() && !canceled)
    Deliver<PointerClickHandler>(clickAt, "OnPointerClick",
                                 [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  // Forgetting the targets keeps later moves from reporting an old press target.
  p.downTarget = nullptr;
  p.upTarget = nullptr;
  p.clickTarget = nullptr;
  p.dragTarget = nullptr;
  // A finger that lifts leaves whatever it was over.
  if (pointerId >= 0) {
    // Mouse pointers have negative ids and keep their entry and hover between clicks. A finger's
    // entry is removed, so a later touch with the same id starts fresh.
    if (GameObject* exitFrom = FindReceiver<PointerExitHandler>(p.hovered.Get()))
      Deliver<PointerExitHandler>(exitFrom, "OnPointerExit",
                                  [&](PointerExitHandler& h) { h.OnPointerExit(e); });
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [&](const auto& entry) { return entry.first == pointerId; }),
                    pointers_.end());
  }
}

void UiSystem::BeforeUpdate() {
  InputSystem* input = runtime_.GetSystem<InputSystem>();
  // With no canvas left, remembered pointers still need their moves and releases, so both lists
  // must be empty before input is skipped.
  if (!input || (canvases_.empty() && pointers_.empty())) return;
  Vec2 mouse = input->MousePosition();
  // PointerDown includes the move, hence the else. The release is tested separately, so a press
  // and release in one frame give down and then up.
  if (input->Pressed(KeyCode::Mouse0))
    PointerDown(-1, mouse);
  else if (input->MouseDelta() != Vec2{})
    PointerMove(-1, mouse);
  if (input->Released(KeyCode::Mouse0)) PointerUp(-1, mouse);
  for (const Touch& t : input->Touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        PointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        PointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        // A tap shorter than a frame went down and up between two input phases.
        if (!PointerState(t.fingerId).down) PointerDown(t.fingerId, t.position);
        PointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Canceled:
        PointerUp(t.fingerId, t.position, true);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
}

// ---------------------------------------------------------------- immediate-mode GUI and drawing

void UiSystem::Render() { guiDraws_.clear(); }

void UiSystem::EndOfFrame() {
  RenderingSystem* rendering = runtime_.GetSystem<RenderingSystem>();
  RenderBackend* backend = rendering ? rendering->Backend() : nullptr;
  // Without a backend no frame is assembled; Widgets and HitTest still build the list when asked.
  if (!backend) return;
  // Unconditional, because Refresh would keep a list already built earlier in this frame.
  Rebuild();  // positions may have moved during the frame
  UiFrame frame;
  frame.screenWidth = Screen::Width();
  frame.screenHeight = Screen::Height();
  frame.widgets = widgets_;
  // Handed over by address, so the list must stay unchanged while the backend reads it.
  frame.gui = &guiDraws_;
  backend->DrawUi(frame);
  backend->Present();
}

namespace Gui {
void DrawTexture(const GuiRect& rect, const Texture* texture, Color tint) {
  UiSystem* s = UiLayout::System();
  // Dropping null textures here upholds the promise that every queued draw has one. The sprite
  // overload passes through the same check.
  if (!s || !texture) return;
  s->GuiDraws().push_back({rect, texture, tint});
}
void DrawTexture(const GuiRect& rect, const SpriteAsset& sprite, Color tint) {
  DrawTexture(rect, LoadTexture(sprite), tint);
}
const std::vector<GuiDraw>& Draws() {
  // The function returns a reference, so the empty result needs static storage to outlive the call
  // when no system exists.
  static const std::vector<GuiDraw> none;
  UiSystem* s = UiLayout::System();
  return s ? s->GuiDraws() : none;
}
}  // namespace Gui

REGISTER_SYSTEM(UiSystem);
