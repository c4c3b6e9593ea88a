/*
 * Translates SDL events into the engine's input events and queues them. Handle picks the
 * translation by event type, using KeyFor and PadButton for buttons and FromWindowPoint and
 * FromTouch for positions. Fingers and gamepads need memory between events: fingers_ holds a slot
 * from touch down to touch up, and pads_ holds each opened controller until it is removed or the
 * bridge is destroyed.
 */
#include "platform/sdl/sdl_input.h"

#include <cmath>

#include "platform/input_system.h"
#include "platform/sdl/sdl_window.h"

namespace {
// Readings below this become 0 and the rest pass unscaled, so a raw value of 4915 gives 0 while
// 4916 gives about 0.15.
constexpr float kStickDeadZone = 0.15f;

InputSystem::Event KeyEvent(KeyCode key, bool down) {
  InputSystem::Event e;
  e.kind = InputSystem::Event::Kind::Key;
  e.key = key;
  e.down = down;
  return e;
}

// Buttons without an engine key give None, which Handle drops.
KeyCode PadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::JoystickButton3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyCode::JoystickButton4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyCode::JoystickButton5;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::JoystickButton6;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::JoystickButton7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return KeyCode::JoystickButton8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return KeyCode::JoystickButton9;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return KeyCode::JoystickButton10;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::DpadRight;
    default:
      return KeyCode::None;
  }
}
}  // namespace

// Controllers must be closed while SDL's controller subsystem is still running, so the bridge has
// to go before that subsystem is shut down.
SdlInputBridge::~SdlInputBridge() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// The three ranges are mapped by offset: SDLK_d lies 3 past SDLK_a and becomes KeyCode::A + 3.
// This needs the engine's letters, digits and F1 to F12 to be consecutive and in SDL's order.
KeyCode SdlInputBridge::KeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // Android's back key is the back key
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

// Scales points to pixels, then flips y. With a 1280x720 window and a 2560x1440 drawable, the
// point (100, 50) becomes (200, 1440 - 100) = (200, 1340). The max guards against dividing by a
// zero window size.
Vec2 SdlInputBridge::FromWindowPoint(int x, int y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  window_.WindowSize(ww, wh);
  window_.DrawableSize(dw, dh);
  float sx = float(dw) / float(std::max(ww, 1)), sy = float(dh) / float(std::max(wh, 1));
  return {float(x) * sx, float(dh) - float(y) * sy};
}

// On a 2560x1440 drawable, (0.25, 0.25) becomes (640, 1080).
Vec2 SdlInputBridge::FromTouch(float x, float y) const {
  int dw = 1, dh = 1;
  window_.DrawableSize(dw, dh);
  return {x * float(dw), (1 - y) * float(dh)};
}

// Gives a finger the lowest slot not in use, so numbers stay small and are reused: with slots 0
// and 1 taken, lifting the first finger makes the next new one 0 again. Without `create`, an
// unknown finger gives -1 and is not recorded.
int SdlInputBridge::FingerSlot(SDL_FingerID id, bool create) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!create) return -1;
  for (int slot = 0; slot < 64; ++slot) {
    bool used = false;
    for (auto& [other, s] : fingers_) used = used || s == slot;
    if (!used) return fingers_[id] = slot;
  }
  return -1;  // more than 64 fingers: the rest are ignored
}

void SdlInputBridge::Queue(InputSystem& input, InputSystem::Event::Kind kind, int finger, Vec2 position) {
  InputSystem::Event e;
  e.kind = kind;
  e.fingerId = finger;
  e.position = position;
  input.Queue(std::move(e));
}

// Events recognised but deliberately dropped, such as key repeats or unmapped buttons, still
// return true; false means the event type is not handled here.
bool SdlInputBridge::Handle(const SDL_Event& event, InputSystem& input) {
  using Kind = InputSystem::Event::Kind;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) return true;  // held keys are held, not pressed again
      KeyCode key = KeyFor(event.key.keysym.sym);
      if (key != KeyCode::None) input.Queue(KeyEvent(key, event.type == SDL_KEYDOWN));
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // a finger, already a touch
      Queue(input, Kind::MouseMove, 0, FromWindowPoint(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      // The engine's order is left, right, middle, unlike SDL's left, middle, right, so the
      // numbers are mapped one by one. Other buttons are ignored.
      int index = event.button.button == SDL_BUTTON_LEFT     ? 0
                  : event.button.button == SDL_BUTTON_RIGHT  ? 1
                  : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                             : -1;
      if (index < 0) return true;
      // The position goes ahead of the button, so a press lands at the right place even when no
      // motion event came before it.
      Queue(input, Kind::MouseMove, 0, FromWindowPoint(event.button.x, event.button.y));
      input.Queue(KeyEvent(KeyCode(int(KeyCode::Mouse0) + index), event.type == SDL_MOUSEBUTTONDOWN));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse, already the mouse
      // Only a touch down may claim a slot; a move or lift from a finger never seen going down is
      // ignored.
      int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (slot < 0) return true;
      Vec2 p = FromTouch(event.tfinger.x, event.tfinger.y);
      Kind kind = event.type == SDL_FINGERDOWN ? Kind::TouchDown
                  : event.type == SDL_FINGERUP ? Kind::TouchUp
                                               : Kind::TouchMove;
      Queue(input, kind, slot, p);
      // The slot is released after the lift has been queued under its number, leaving it free for
      // the next finger.
      if (kind == Kind::TouchUp) fingers_.erase(event.tfinger.fingerId);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // An added event carries a device index, but a removed one carries an instance id. The pad
      // is therefore stored under its instance id, so that removal can find it.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        SimulatedInput::SetAxis("Horizontal", 0);
        SimulatedInput::SetAxis("Vertical", 0);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      KeyCode key = PadButton(event.cbutton.button);
      if (key != KeyCode::None) input.Queue(KeyEvent(key, event.type == SDL_CONTROLLERBUTTONDOWN));
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // The right stick turns the camera; its axes are read as sticks by name.
      const char* axis = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX          ? "Horizontal"
                         : event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY        ? "Vertical"
                         : event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX       ? "LookHorizontal"
                         : event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY       ? "LookVertical"
                         : event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? "ThrottleTrigger"
                         : event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT  ? "BrakeTrigger"
                                                                                : nullptr;
      if (!axis) return true;
      // The raw range is -32768 to 32767, so the lowest value would come out slightly under -1
      // without the max.
      float v = std::max(-1.0f, float(event.caxis.value) / 32767.0f);
      if (std::fabs(v) < kStickDeadZone) v = 0;
      // The sticks count down, the axes up.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
        v = -v;
      InputSystem::Event e;
      e.kind = Kind::Axis;
      e.axis = axis;
      e.value = v;
      input.Queue(std::move(e));
      return true;
    }
    default:
      return false;
  }
}
