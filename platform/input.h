// Input: keys held, pressed and released this frame, mouse buttons and position, touches, the
// named axes ("Horizontal", "Vertical") and buttons ("Fire1"), a gamepad button and the back key.
// Devices and the simulated-input API (tests, the console) feed one event queue; the input phase of
// each frame applies the queued events, so "pressed this frame" means pressed since the last frame.
//
// Positions are screen pixels with (0, 0) at the bottom left and y up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

enum class KeyCode {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Return,
  Escape,
  Tab,
  Space,
  Backspace,
  BackQuote,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Mouse0,
  Mouse1,
  Mouse2,  // left, right, middle mouse button
  JoystickButton0,
  JoystickButton1,
  JoystickButton2,
  JoystickButton3,
  JoystickButton4,
  JoystickButton5,
  JoystickButton6,
  JoystickButton7,
  JoystickButton8,
  JoystickButton9,
  JoystickButton10,
  JoystickButton11,
  DpadUp,  // the gamepad's directional pad
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

// Key names as data and the console write them: "a".."z", "0".."9", "return", "escape", "tab",
// "space", "backspace", "`" (or "backquote"), "left shift", "right shift", "left ctrl",
// "right ctrl", "left alt", "right alt", "up", "down", "left", "right", "f1".."f12",
// "mouse 0".."mouse 2", "joystick button 0".."joystick button 11", "dpad up", "dpad down",
// "dpad left", "dpad right". Case does not matter.
// KeyCode::None when the name is unknown.
KeyCode KeyFromName(std::string_view name);
std::string KeyName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;    // stable while the finger is down, >= 0
  Vec2 position;       // pixels
  Vec2 deltaPosition;  // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Reading input (game code). All return the state of the current frame.
namespace Input {
bool GetKey(KeyCode key);      // held
bool GetKeyDown(KeyCode key);  // went down this frame
bool GetKeyUp(KeyCode key);    // went up this frame
// By name; an unknown name logs one error line (per name) and reads as not pressed.
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);

bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle; others read false
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 MousePosition();

int TouchCount();           // fingers down this frame (those that ended this frame too)
Touch GetTouch(int index);  // 0..TouchCount()-1; out of range gives a default Touch
const std::vector<Touch>& Touches();

// Named axes, -1..1. "Horizontal": left/right arrows and a/d; "Vertical": down/up arrows and s/w;
// a gamepad stick adds its value (clamped). GetAxis moves toward the keys' value at 3 units per
// second (and snaps to 0 when the direction reverses); GetAxisRaw is -1, 0 or 1 (or the stick).
// An unknown axis logs once and reads 0.
float GetAxis(std::string_view axis);
float GetAxisRaw(std::string_view axis);
// Named buttons: "Fire1" (left ctrl, mouse 0), "Fire2" (left alt, mouse 1), "Jump" (space),
// "Submit" (return), "Cancel" (escape). An unknown button logs once and reads false.
bool GetButton(std::string_view button);
bool GetButtonDown(std::string_view button);
bool GetButtonUp(std::string_view button);

// The back key: Escape on desktop (the device backend reports Android's back key as Escape), and a
// gamepad's B button (joystick button 1), which players press to go back in menus.
bool BackKeyDown();
bool AnyKey();  // any key or mouse button held
bool AnyKeyDown();
}  // namespace Input

// Feeding input: tests, the console and device backends. Events apply at the next input phase,
// in order; EndFrame() makes the events after it apply one frame later (a tap is down, EndFrame,
// up: held for one frame).
namespace SimulatedInput {
void KeyDown(KeyCode key);
void KeyUp(KeyCode key);
void Tap(KeyCode key);  // down now, up a frame later
void MouseMove(Vec2 position);
void MouseButton(int button, bool down);      // 0..2
void Click(Vec2 position);                    // move, left button down, a frame later up
void TouchDown(int fingerId, Vec2 position);  // fingerId 0..63
void TouchMove(int fingerId, Vec2 position);
void TouchUp(int fingerId, Vec2 position);
void TouchCancel(int fingerId);
// Gamepad stick for an axis ("Horizontal", "Vertical"), -1..1; holds until changed.
void SetAxis(std::string_view axis, float value);
void EndFrame();
// Releases every key, button, touch and stick, after the events queued before it.
void ReleaseAll();
}  // namespace SimulatedInput
