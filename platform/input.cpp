// Reading the input phase's state by key, button and axis name, and feeding it simulated input.
#include "platform/input.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/input_system.h"

namespace {
// Null when no runtime exists. The readers below test for that and fall back to false, zero or an
// empty list, so asking for input outside a run is harmless.
InputSystem* System() { return Runtime::Exists() ? Runtime::Get().GetSystem<InputSystem>() : nullptr; }

// Unknown names are reported once per run each.
std::set<std::string, std::less<>>& Reported() {
  static std::set<std::string, std::less<>> names;
  return names;
}
// Emptying the set between runs lets a name that was already reported be logged again in the next
// run.
void ResetReportedInputNames() { Reported().clear(); }
REGISTER_RUN_STATICS(ResetReportedInputNames);
void ReportUnknown(const char* what, std::string_view name) {
  // The kind is part of the stored key, so "Fire" asked for as a button and as an axis gets one
  // error line for each.
  std::string key = std::string(what) + ":" + std::string(name);
  if (Reported().insert(key).second)
    Log::Error("Input", std::string("unknown ") + what + " \"" + std::string(name) + "\"");
}

struct Named {
  const char* name;
  KeyCode key;
};
// The order of entries matters where two names share a key. KeyName returns the first match, so
// KeyCode::Return reads back as "return" and not "enter", while KeyFromName accepts both.
const std::vector<Named>& KeyNames() {
  static const std::vector<Named> names = [] {
    std::vector<Named> n;
    n.reserve(64);
    static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    // Relies on A to Z being consecutive in KeyCode: i = 2 pairs "c" with A + 2, which is C. An
    // enumerator inserted inside that run would shift the names after it. The digit, function key,
    // mouse and joystick loops below depend on their own runs in the same way.
    for (int i = 0; i < 26; ++i) n.push_back({letters[i], KeyCode(int(KeyCode::A) + i)});
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i) n.push_back({digits[i], KeyCode(int(KeyCode::Alpha0) + i)});
    n.insert(n.end(), {{"return", KeyCode::Return},
                       {"enter", KeyCode::Return},
                       {"escape", KeyCode::Escape},
                       {"tab", KeyCode::Tab},
                       {"space", KeyCode::Space},
                       {"backspace", KeyCode::Backspace},
                       {"`", KeyCode::BackQuote},
                       {"backquote", KeyCode::BackQuote},
                       {"left shift", KeyCode::LeftShift},
                       {"right shift", KeyCode::RightShift},
                       {"left ctrl", KeyCode::LeftControl},
                       {"right ctrl", KeyCode::RightControl},
                       {"left alt", KeyCode::LeftAlt},
                       {"right alt", KeyCode::RightAlt},
                       {"up", KeyCode::UpArrow},
                       {"down", KeyCode::DownArrow},
                       {"left", KeyCode::LeftArrow},
                       {"right", KeyCode::RightArrow}});
    static const char* fkeys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
    for (int i = 0; i < 12; ++i) n.push_back({fkeys[i], KeyCode(int(KeyCode::F1) + i)});
    static const char* mouse[] = {"mouse 0", "mouse 1", "mouse 2"};
    for (int i = 0; i < 3; ++i) n.push_back({mouse[i], KeyCode(int(KeyCode::Mouse0) + i)});
    static const char* pad[] = {"joystick button 0", "joystick button 1",  "joystick button 2",
                                "joystick button 3", "joystick button 4",  "joystick button 5",
                                "joystick button 6", "joystick button 7",  "joystick button 8",
                                "joystick button 9", "joystick button 10", "joystick button 11"};
    for (int i = 0; i < 12; ++i) n.push_back({pad[i], KeyCode(int(KeyCode::JoystickButton0) + i)});
    n.insert(n.end(), {{"dpad up", KeyCode::DpadUp},
                       {"dpad down", KeyCode::DpadDown},
                       {"dpad left", KeyCode::DpadLeft},
                       {"dpad right", KeyCode::DpadRight}});
    return n;
  }();
  return names;
}

// A named button is down through either of two keys; KeyCode::None in the second place means it
// has just one.
struct VirtualButton {
  const char* name;
  KeyCode keys[2];
};
const VirtualButton kButtons[] = {
    {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0}}, {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1}},
    {"Fire3", {KeyCode::LeftShift, KeyCode::Mouse2}},   {"Jump", {KeyCode::Space, KeyCode::None}},
    {"Submit", {KeyCode::Return, KeyCode::None}},       {"Cancel", {KeyCode::Escape, KeyCode::None}},
};
// The match is exact, so "fire1" is not found, unlike key names, which ignore case. The pointer
// refers to the constant table and stays valid.
const VirtualButton* FindButton(std::string_view name) {
  for (const VirtualButton& b : kButtons)
    if (name == b.name) return &b;
  return nullptr;
}

// Axis index: 0 Horizontal, 1 Vertical, -1 unknown.

void Queue(InputSystem::Event e) {
  // The event only joins the queue here; readers see its effect after the next BeforeUpdate
  // applies it.
  if (InputSystem* s = System())
    s->Queue(std::move(e));
  else
    Log::Error("Input", "simulated input without a runtime is ignored");
}
InputSystem::Event KeyEvent(KeyCode key, bool down) {
  InputSystem::Event e;
  e.kind = InputSystem::Event::Kind::Key;
  e.key = key;
  e.down = down;
  return e;
}
// Also builds mouse moves, which pass finger 0; Apply ignores the finger for that kind.
InputSystem::Event TouchEvent(InputSystem::Event::Kind kind, int fingerId, Vec2 position) {
  InputSystem::Event e;
  e.kind = kind;
  e.fingerId = fingerId;
  e.position = position;
  return e;
}
}  // namespace

KeyCode KeyFromName(std::string_view name) {
  std::string lower(name);
  // The cast is needed because std::tolower is undefined for negative values, which a plain char
  // can hold for bytes outside ASCII.
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  for (const Named& n : KeyNames())
    if (lower == n.name) return n.key;
  return KeyCode::None;
}

// A key without an entry, KeyCode::None included, gives "none". That text is not in the table
// either, so KeyFromName turns it back into None.
std::string KeyName(KeyCode key) {
  for (const Named& n : KeyNames())
    if (n.key == key) return n.name;
  return "none";
}

// ---------------------------------------------------------------- reading

namespace Input {
bool GetKey(KeyCode key) {
  InputSystem* s = System();
  return s && s->Held(key);
}
bool GetKeyDown(KeyCode key) {
  InputSystem* s = System();
  return s && s->Pressed(key);
}
bool GetKeyUp(KeyCode key) {
  InputSystem* s = System();
  return s && s->Released(key);
}

// An unknown name still goes on to the KeyCode overloads as None. InputSystem::Apply never sets
// that slot, so the read comes out false without a special case.
static KeyCode Named(std::string_view name) {
  KeyCode k = KeyFromName(name);
  if (k == KeyCode::None) ReportUnknown("key", name);
  return k;
}
bool GetKey(std::string_view name) { return GetKey(Named(name)); }
bool GetKeyDown(std::string_view name) { return GetKeyDown(Named(name)); }
bool GetKeyUp(std::string_view name) { return GetKeyUp(Named(name)); }

// Button 1 gives Mouse0 + 1, Mouse1. Without the range check, 3 would land on JoystickButton0;
// None reads as not pressed instead.
static KeyCode MouseKey(int button) {
  return button >= 0 && button <= 2 ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None;
}
bool GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
Vec2 MousePosition() {
  InputSystem* s = System();
  return s ? s->MousePosition() : Vec2{};
}

// The reference is to the system's live list, which the next input phase edits in place, so
// callers should copy touches they want to keep across frames.
const std::vector<Touch>& Touches() {
  static const std::vector<Touch> none;
  InputSystem* s = System();
  return s ? s->Touches() : none;
}
int TouchCount() { return int(Touches().size()); }
// The sign is tested before the cast, since -1 as size_t would be a huge index. The default Touch
// has finger 0 and phase Began, so callers can't tell it from a real touch by its fields; compare
// the index with TouchCount() first.
Touch GetTouch(int index) {
  const auto& t = Touches();
  return index >= 0 && size_t(index) < t.size() ? t[size_t(index)] : Touch{};
}

static float AxisValue(std::string_view axis, bool raw) {
  InputSystem* s = System();
  if (!s) return 0;
  float v = s->Axis(axis, raw);
  // NaN is how InputSystem::Axis marks an unknown name. It is turned into 0 here because a NaN
  // would spread through any arithmetic done with it.
  if (std::isnan(v)) {
    ReportUnknown("axis", axis);
    return 0;
  }
  return v;
}
float GetAxis(std::string_view axis) { return AxisValue(axis, false); }
float GetAxisRaw(std::string_view axis) { return AxisValue(axis, true); }

template <class F>
static bool ButtonState(std::string_view button, F&& test) {
  // The test runs on each key separately, not on the button as a whole. With left ctrl held,
  // pressing mouse 0 makes GetButtonDown("Fire1") true again, and letting go of one of them makes
  // GetButtonUp true while GetButton stays true.
  const VirtualButton* b = FindButton(button);
  if (!b) {
    ReportUnknown("button", button);
    return false;
  }
  return test(b->keys[0]) || (b->keys[1] != KeyCode::None && test(b->keys[1]));
}
bool GetButton(std::string_view button) {
  return ButtonState(button, [](KeyCode k) { return GetKey(k); });
}
bool GetButtonDown(std::string_view button) {
  return ButtonState(button, [](KeyCode k) { return GetKeyDown(k); });
}
bool GetButtonUp(std::string_view button) {
  return ButtonState(button, [](KeyCode k) { return GetKeyUp(k); });
}

bool BackKeyDown() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::JoystickButton1); }

// Starts at 1 to skip None. The range covers mouse, joystick and dpad buttons as well as keys, but
// touches and sticks do not count.
bool AnyKey() {
  for (int k = 1; k < int(KeyCode::Count); ++k)
    if (GetKey(KeyCode(k))) return true;
  return false;
}
bool AnyKeyDown() {
  for (int k = 1; k < int(KeyCode::Count); ++k)
    if (GetKeyDown(KeyCode(k))) return true;
  return false;
}
}  // namespace Input

// ---------------------------------------------------------------- feeding

namespace SimulatedInput {
using Kind = InputSystem::Event::Kind;
void KeyDown(KeyCode key) { Queue(KeyEvent(key, true)); }
void KeyUp(KeyCode key) { Queue(KeyEvent(key, false)); }
// Without the break, both events would apply in one phase and GetKey would never see the key held.
// The break stays in the queue, so whatever is queued after a Tap arrives together with the key's
// release.
void Tap(KeyCode key) {
  KeyDown(key);
  EndFrame();
  KeyUp(key);
}
void MouseMove(Vec2 position) { Queue(TouchEvent(Kind::MouseMove, 0, position)); }
void MouseButton(int button, bool down) {
  // Checked before the addition below, which would otherwise turn button 3 into a joystick button.
  if (button < 0 || button > 2) {
    Log::Error("Input", "mouse button " + std::to_string(button) + " is outside 0..2");
    return;
  }
  Queue(KeyEvent(KeyCode(int(KeyCode::Mouse0) + button), down));
}
// The move is queued first so that MousePosition() already gives the click point in the frame
// where the button goes down.
void Click(Vec2 position) {
  MouseMove(position);
  MouseButton(0, true);
  EndFrame();
  MouseButton(0, false);
}
static bool FingerOk(int fingerId) {
  if (fingerId >= 0 && fingerId <= 63) return true;
  Log::Error("Input", "touch id " + std::to_string(fingerId) + " is outside 0..63");
  return false;
}
void TouchDown(int fingerId, Vec2 position) {
  if (FingerOk(fingerId)) Queue(TouchEvent(Kind::TouchDown, fingerId, position));
}
void TouchMove(int fingerId, Vec2 position) {
  if (FingerOk(fingerId)) Queue(TouchEvent(Kind::TouchMove, fingerId, position));
}
void TouchUp(int fingerId, Vec2 position) {
  if (FingerOk(fingerId)) Queue(TouchEvent(Kind::TouchUp, fingerId, position));
}
// No position is passed, as Apply leaves a cancelled touch where it last was.
void TouchCancel(int fingerId) {
  if (FingerOk(fingerId)) Queue(TouchEvent(Kind::TouchCancel, fingerId, {}));
}
void SetAxis(std::string_view axis, float value) {
  // Checking here reports a misspelt axis at the call; Apply would store a stick under any name.
  // The value itself is clamped when the event is applied.
  if (InputSystem::AxisIndex(axis) < 0) {
    ReportUnknown("axis", axis);
    return;
  }
  InputSystem::Event e;
  e.kind = Kind::Axis;
  e.axis = std::string(axis);
  e.value = value;
  Queue(std::move(e));
}
// Each break ends one input phase. Two in a row leave a frame without events: the first phase
// stops at the first break, the next consumes just the second, and the one after that applies what
// follows.
void EndFrame() {
  InputSystem::Event e;
  e.kind = Kind::FrameBreak;
  Queue(e);
}
// Goes to the system directly, not through the helper above, so that calling it without a runtime
// logs no error.
void ReleaseAll() {
  if (InputSystem* s = System()) {
    InputSystem::Event e;
    e.kind = Kind::ReleaseAll;
    s->Queue(e);
  }
}
}  // namespace SimulatedInput
