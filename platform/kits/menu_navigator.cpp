/*
 * Turns held keys or the stick into moves of a button focus and keeps a frame drawn round the
 * focused button. Update reads one direction, calls Move when it changes and again at the repeat
 * times, handles submit, and ends in PlaceFrame. Candidates lists the drawn buttons with their
 * rectangles, Pressable narrows them to those a pointer press would reach, and KeepFocusValid
 * repairs the focus before a step or a press relies on it. While showing_ is false, a direction or
 * submit only reveals the focus.
 */
#include "platform/kits/menu_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/input_system.h"
#include "platform/ui_system.h"

namespace {
constexpr std::string_view kTag = "MenuNavigator";
constexpr size_t kHistory = 16;
// Buttons whose centres lie within this many pixels of height count as one row in reading order.
constexpr float kRowTolerance = 12;
// Sideways distance weighs more than distance ahead: the next button is the one most in line.
constexpr float kSidewaysWeight = 2;

UiSystem* Ui() { return Runtime::Get().GetSystem<UiSystem>(); }

// The button a pointer pressing at `screen` would press: the nearest one at or above the top-most hit.
Button* ButtonAt(Vec2 screen) {
  UiSystem* ui = Ui();
  GameObject* hit = ui ? ui->HitObject(screen) : nullptr;
  // A hit on a child, such as a label, counts for the button above it. A button that is not active
  // and enabled is passed over and the climb goes on.
  for (GameObject* o = hit; o;
       o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr)
    if (Button* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
  return nullptr;
}

bool ReadsBefore(const ScreenRect& a, const ScreenRect& b) {
  float ay = a.Center().y, by = b.Center().y;
  // Centres at heights 300 and 308 share a row, so x decides; at 300 and 320 the one at 320 reads
  // first. Nearness does not carry over (0, 10 and 20 are near, near, far), so this cannot serve
  // as a std::sort comparison.
  if (std::fabs(ay - by) > kRowTolerance) return ay > by;  // y is up: higher rows first
  return a.x < b.x;
}

Vec2 DirectionNamed(std::string_view name) {
  if (name == "up") return {0, 1};
  if (name == "down") return {0, -1};
  if (name == "left") return {-1, 0};
  if (name == "right") return {1, 0};
  // The zero vector stands for an unknown name; Navigate tests for it.
  return {};
}

float Sign(float v, float threshold) { return v >= threshold ? 1.0f : v <= -threshold ? -1.0f : 0.0f; }
}  // namespace

void MenuNavigator::Start() {
  std::string error;
  loadedOk_ = InputBindings::Load(bindings, loaded_, error);
  if (!loadedOk_) Log::Error(kTag, "menu keys are off (the stick still moves the focus): " + error);
  // With showing_ still false this hides a frame that the scene left active, and no candidates are
  // needed for that.
  PlaceFrame({});
}

void MenuNavigator::OnDisable() {
  // Update is what hides the frame, so it has to be put away here along with the component.
  showing_ = false;
  if (frame && !frame->IsDestroyPending()) frame->GetGameObject().SetActive(false);
}

std::vector<MenuNavigator::Candidate> MenuNavigator::Candidates() const {
  std::vector<Candidate> out;
  UiSystem* ui = Ui();
  if (!ui) return out;
  for (const WidgetDraw& w : ui->Widgets()) {
    Button* b = w.graphic->GetGameObject().GetComponent<Button>();
    if (!b || !b->IsInteractable() || w.rect.width <= 0 || w.rect.height <= 0) continue;
    // Several widgets on one object lead to the same button; the first one's rectangle is kept.
    if (std::none_of(out.begin(), out.end(), [&](const Candidate& c) { return c.button == b; }))
      out.push_back({b, w.rect});
  }
  return out;
}

bool MenuNavigator::Pressable(const Button* button, const std::vector<Candidate>& all,
                              ScreenRect* rect) const {
  if (!button) return false;
  for (const Candidate& c : all)
    if (c.button == button) {
      // Only the centre is probed: a button overlapped at its edge still passes. `rect` is written
      // only when the answer is true.
      if (ButtonAt(c.rect.Center()) != button) return false;  // covered by another widget
      if (rect) *rect = c.rect;
      return true;
    }
  return false;
}

void MenuNavigator::Focus(Button* button) {
  if (button == focused_.Get()) return;
  if (Button* previous = focused_.Get()) {
    // The previous button's older entries go before it is added at the end, so the history stays
    // ordered by last use.
    std::erase_if(earlier_, [&](const Ref<Button>& r) { return r.Get() == previous || !r; });
    earlier_.push_back(previous);
    if (earlier_.size() > kHistory) earlier_.erase(earlier_.begin());
  }
  focused_ = button;
}

void MenuNavigator::KeepFocusValid(const std::vector<Candidate>& all) {
  if (Pressable(focused_.Get(), all)) return;
  // The lost button stays in the history (a panel over it may close again); covered ones too.
  Button* lost = focused_.Get();
  std::erase_if(earlier_, [](const Ref<Button>& r) { return !r; });
  Button* next = nullptr;
  // Newest first: with A then B in the history and B no longer pressable, the focus returns to A.
  for (auto it = earlier_.rbegin(); it != earlier_.rend() && !next; ++it)
    if (Pressable(it->Get(), all)) {
      next = it->Get();
      earlier_.erase(std::next(it).base());
    }
  for (const Ref<Button>& b : preferred)
    if (!next && Pressable(b.Get(), all)) next = b.Get();
  const Candidate* first = nullptr;
  // Reached only when neither the history nor `preferred` offers a pressable button. A single pass
  // keeps the earliest in reading order.
  if (!next)
    for (const Candidate& c : all)
      if (Pressable(c.button, all) && (!first || ReadsBefore(c.rect, first->rect))) first = &c;
  if (!next && first) next = first->button;
  // Null when nothing is pressable. The lost button is stored below, so a later call can find it
  // again once it is pressable.
  focused_ = next;
  if (lost) {
    earlier_.push_back(lost);
    if (earlier_.size() > kHistory) earlier_.erase(earlier_.begin());
  }
}

void MenuNavigator::Step(Vec2 direction) {
  std::vector<Candidate> all = Candidates();
  KeepFocusValid(all);
  ScreenRect from;
  if (!Pressable(focused_.Get(), all, &from)) return;
  Vec2 origin = from.Center();
  Button* best = nullptr;
  float bestScore = 0;
  for (const Candidate& c : all) {
    if (c.button == focused_.Get()) continue;
    Vec2 offset = c.rect.Center() - origin;
    float ahead = offset.x * direction.x + offset.y * direction.y;
    if (ahead < 1) continue;  // not in that direction
    float sideways = std::fabs(offset.x * direction.y - offset.y * direction.x);
    // Going up from (100, 100), a button at (100, 200) scores 100, while one at (140, 150) scores
    // 50 + 2 * 40 = 130, so the farther but straighter one wins.
    float score = ahead + kSidewaysWeight * sideways;
    // The score is compared first, so the hit test in Pressable runs only for a button that would
    // take the lead.
    if ((!best || score < bestScore) && Pressable(c.button, all)) {
      best = c.button;
      bestScore = score;
    }
  }
  // Nothing ahead leaves the focus where it is; there is no wrapping round.
  if (best) Focus(best);
}

void MenuNavigator::Navigate(std::string direction) {
  Vec2 d = DirectionNamed(direction);
  if (d == Vec2{})
    Log::Warning(kTag, DebugName() + ": no direction \"" + direction + "\" (up, down, left, right)");
  else
    Move(d);
}

void MenuNavigator::Move(Vec2 direction) {
  if (!showing_) {
    showing_ = true;  // the first press shows where the focus is
    KeepFocusValid(Candidates());
  } else {
    Step(direction);
  }
  PlaceFrame(Candidates());
}

void MenuNavigator::Submit() {
  std::vector<Candidate> all = Candidates();
  KeepFocusValid(all);
  if (!showing_) {
    showing_ = true;
  } else if (Button* b = focused_.Get(); b && Ui()) {
    Status pressed = Ui()->Click(b->GetGameObject());
    if (!pressed.IsOk()) Log::Warning(kTag, "the focused button did not press: " + pressed.Error());
  }
  // The click may have changed what is on screen, so the list is gathered anew instead of reusing
  // `all`.
  PlaceFrame(Candidates());
}

Vec2 MenuNavigator::HeldDirection() const {
  auto held = [&](std::string_view action) { return loadedOk_ && loaded_.Held(controlSet, action); };
  // Opposite keys held together cancel to 0, and the stick then decides that axis.
  Vec2 keys{float(held("right")) - float(held("left")), float(held("up")) - float(held("down"))};
  InputSystem* input = Runtime::Get().GetSystem<InputSystem>();
  Vec2 stick = input ? Vec2{input->Stick("Horizontal"), input->Stick("Vertical")} : Vec2{};
  Vec2 pushed{Sign(stick.x, stickThreshold), Sign(stick.y, stickThreshold)};
  Vec2 d{keys.x != 0 ? keys.x : pushed.x, keys.y != 0 ? keys.y : pushed.y};
  // One axis at a time: a diagonal push goes where the stick leans most, keys favour up and down.
  if (d.x != 0 && d.y != 0) {
    // Up and right keys together give up. A stick at (0.9, 0.6) with threshold 0.5 pushes both
    // axes and gives right.
    if (keys.y != 0 || std::fabs(stick.y) >= std::fabs(stick.x))
      d.x = 0;
    else
      d.y = 0;
  }
  return d;
}

void MenuNavigator::Update() {
  // A pointer press hands the menu back to the mouse or the finger.
  bool pointer = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
  for (const Touch& t : Input::Touches()) pointer = pointer || t.phase == TouchPhase::Began;
  if (pointer) showing_ = false;

  Vec2 held = HeldDirection();
  if (!(held == heldDirection_)) {
    heldDirection_ = held;
    heldFor_ = 0;
    // With a delay of 0.45 and an interval of 0.15, a held direction moves at 0, 0.45, 0.60 and
    // 0.75 seconds. A change of direction starts the count again.
    nextRepeat_ = repeatDelay;
    if (held != Vec2{}) Move(held);
  } else if (held != Vec2{}) {
    heldFor_ += Time::UnscaledDeltaTime();
    if (heldFor_ >= nextRepeat_) {
      // Added to the planned time and not to heldFor_, so one late frame does not shift the
      // repeats after it.
      nextRepeat_ += repeatInterval;
      Move(held);
    }
  }
  if (loadedOk_ && loaded_.Pressed(controlSet, "submit")) Submit();
  // Runs every frame, because buttons can move, vanish or be covered without any press.
  PlaceFrame(Candidates());
}

void MenuNavigator::PlaceFrame(const std::vector<Candidate>& all) {
  if (!frame || frame->IsDestroyPending()) return;
  GameObject& box = frame->GetGameObject();
  if (showing_) KeepFocusValid(all);
  ScreenRect rect;
  bool show = showing_ && Pressable(focused_.Get(), all, &rect);
  // The active flag, the position and the size are written only when they differ, so a still menu
  // causes no changes here.
  if (box.ActiveSelf() != show) box.SetActive(show);
  if (!show) return;
  Canvas* canvas = box.GetComponentInParent<Canvas>();
  float unit = canvas ? canvas->ScaleFactor() : 1;
  if (unit <= 0) return;
  // Pixels become canvas units before the padding is applied: at scale 2 with padding 8, a button
  // at x 200 and 100 wide gives a frame at x 92, 66 wide.
  Vec2 corner{rect.x / unit - framePadding, rect.y / unit - framePadding};
  Vec2 size{rect.width / unit + 2 * framePadding, rect.height / unit + 2 * framePadding};
  if (!(frame->AnchoredPosition() == corner)) frame->SetAnchoredPosition(corner);
  if (!(frame->sizeDelta == size)) {
    frame->sizeDelta = size;
    // sizeDelta is set as a plain field, so the UI system is told about the new size here.
    if (UiSystem* ui = Ui()) ui->LayoutChanged();
  }
}

void MenuNavigator::Describe(ClassInfo<MenuNavigator>& c) {
  c.Inherit<Behaviour>()
      .Field("bindings", &MenuNavigator::bindings)
      .Field("controlSet", &MenuNavigator::controlSet)
      .Field("frame", &MenuNavigator::frame)
      .Field("framePadding", &MenuNavigator::framePadding)
      .Field("preferred", &MenuNavigator::preferred)
      .Field("stickThreshold", &MenuNavigator::stickThreshold)
      .Field("repeatDelay", &MenuNavigator::repeatDelay)
      .Field("repeatInterval", &MenuNavigator::repeatInterval)
      .Op("Navigate", &MenuNavigator::Navigate)
      .Op("Submit", &MenuNavigator::Submit);
}
REGISTER_CLASS(MenuNavigator);
