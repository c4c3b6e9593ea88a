#include "platform/kits/player_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/input_system.h"
#include "platform/rendering.h"
#include "platform/ui_system.h"

namespace {
constexpr std::string_view kTag = "PlayerControls";
// A slowed clock is how a paused game shows (it slows time instead of stopping it).
constexpr float kPausedBelowTimeScale = 0.5f;
constexpr float kRunTravel = 0.9f;  // stick or thumb travel that runs

bool OverWidget(Vec2 screen) {
  UiSystem* ui = Runtime::Get().GetSystem<UiSystem>();
  return ui && ui->HitTest(screen);
}
}  // namespace

void ControlAction::Describe(ClassInfo<ControlAction>& c) {
  c.Field("action", &ControlAction::action)
      .Field("button", &ControlAction::button)
      .Field("onPress", &ControlAction::onPress)
      .Field("whenPaused", &ControlAction::whenPaused);
}

void PlayerControls::Start() {
  std::string error;
  loadedOk_ = InputBindings::Load(bindings, loaded_, error);
  if (!loadedOk_) Log::Error(kTag, "keyboard controls are off: " + error);
}

bool PlayerControls::Held(std::string_view action) const {
  return loadedOk_ && loaded_.Held(controlSet, action);
}

bool PlayerControls::Pressed(std::string_view action) const {
  return loadedOk_ && loaded_.Pressed(controlSet, action);
}

void PlayerControls::Press(std::string action) { requested_.push_back(std::move(action)); }

bool PlayerControls::Triggered(std::string_view action) const {
  return std::find(triggered_.begin(), triggered_.end(), action) != triggered_.end();
}

void PlayerControls::Update() {
  triggered_.swap(requested_);
  requested_.clear();
  ReadMove();
  ReadLook();
  FireActions();
}

void PlayerControls::ReadMove() {
  Vec2 keys{float(Held("right")) - float(Held("left")), float(Held("forward")) - float(Held("back"))};
  InputSystem* input = Runtime::Get().GetSystem<InputSystem>();
  Vec2 stick = input ? Vec2{input->Stick("Horizontal"), input->Stick("Vertical")} : Vec2{};
  Vec2 thumb = joystick ? joystick->Value() : Vec2{};
  Vec2 analog = stick + thumb;
  Vec2 sum = keys + analog;
  float length = sum.Length();
  move_ = length > 1 ? sum / length : sum;
  // Keys walk unless run is held; a stick or thumb pushed nearly all the way runs on its own.
  run_ = Held("run") || analog.Length() >= kRunTravel;
  jump_ = Pressed("jump") || Triggered("jump");
}

void PlayerControls::ReadLook() {
  look_ = {};
  InputSystem* input = Runtime::Get().GetSystem<InputSystem>();
  if (!input) return;
  float dt = Time::UnscaledDeltaTime();
  look_.x += input->Stick("LookHorizontal") * stickLookDegreesPerSecond * dt;
  look_.y += input->Stick("LookVertical") * stickLookDegreesPerSecond * dt;

  // The mouse turns the view while a button is held that did not go down on a widget.
  bool anyButton = Input::GetMouseButton(0) || Input::GetMouseButton(1);
  if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))
    mouseLooking_ = !OverWidget(Input::MousePosition());
  if (!anyButton) mouseLooking_ = false;
  if (mouseLooking_) look_ = look_ + input->MouseDelta() * mouseLookDegreesPerPixel;

  // A finger that lands on the right half, off the buttons, drags the view.
  float half = 0.5f * float(Screen::Width());
  for (const Touch& t : Input::Touches()) {
    if (lookFinger_ < 0 && t.phase == TouchPhase::Began && t.position.x >= half && !OverWidget(t.position) &&
        !(joystick && joystick->FingerId() == t.fingerId))
      lookFinger_ = t.fingerId;
    if (t.fingerId != lookFinger_) continue;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      lookFinger_ = -1;
    else
      look_ = look_ + t.deltaPosition * touchLookDegreesPerPixel;
  }
  if (lookFinger_ >= 0) {
    bool down = false;
    for (const Touch& t : Input::Touches()) down = down || t.fingerId == lookFinger_;
    if (!down) lookFinger_ = -1;
  }
}

void PlayerControls::FireActions() {
  bool paused = Time::TimeScale() < kPausedBelowTimeScale;
  UiSystem* ui = Runtime::Get().GetSystem<UiSystem>();
  // An action may list several buttons (a toggle shown as two); the first one on screen takes
  // the press, so one key press never fires both halves of a toggle.
  std::vector<std::string_view> handled;
  for (ControlAction& a : actions) {
    if (!Pressed(a.action) || std::find(handled.begin(), handled.end(), a.action) != handled.end()) continue;
    bool fired = true;
    if (paused && a.whenPaused.Count() > 0)
      a.whenPaused.Invoke();
    else if (a.button)
      fired = ui && ui->Click(a.button->GetGameObject()).IsOk();  // as a user would: only if shown
    else
      a.onPress.Invoke();
    if (fired) handled.push_back(a.action);
  }
}

PlayerControls* PlayerControls::Current() {
  for (GameObject* object : Runtime::Get().AllObjects()) {
    if (object->IsDestroyPending() || !object->ActiveInHierarchy()) continue;
    if (auto* controls = object->GetComponent<PlayerControls>(); controls && controls->Enabled())
      return controls;
  }
  return nullptr;
}

void PlayerControls::Describe(ClassInfo<PlayerControls>& c) {
  c.Inherit<Behaviour>()
      .Field("bindings", &PlayerControls::bindings)
      .Field("controlSet", &PlayerControls::controlSet)
      .Field("joystick", &PlayerControls::joystick)
      .Field("touchLookDegreesPerPixel", &PlayerControls::touchLookDegreesPerPixel)
      .Field("mouseLookDegreesPerPixel", &PlayerControls::mouseLookDegreesPerPixel)
      .Field("stickLookDegreesPerSecond", &PlayerControls::stickLookDegreesPerSecond)
      .Field("actions", &PlayerControls::actions)
      .Op("Press", &PlayerControls::Press);
}
REGISTER_CLASS(PlayerControls);
