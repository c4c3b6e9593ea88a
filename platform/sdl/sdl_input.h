// Device events from SDL into the input component: keys, the mouse (the desktop's one pointer:
// widgets take it as they take a touch), touches, gamepads; Android's back key is Escape.
// Positions become drawable pixels with y up.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/input.h"
#include "platform/input_system.h"

class SdlWindow;

class SdlInputBridge {
 public:
  explicit SdlInputBridge(const SdlWindow& window) : window_(window) {}
  ~SdlInputBridge();
  SdlInputBridge(const SdlInputBridge&) = delete;
  SdlInputBridge& operator=(const SdlInputBridge&) = delete;

  // Queues what `event` means for input. True when it was an input event.
  bool Handle(const SDL_Event& event, InputSystem& input);
  // The engine's key for an SDL key; KeyCode::None for keys the engine does not name.
  static KeyCode KeyFor(SDL_Keycode key);

 private:
  Vec2 FromWindowPoint(int x, int y) const;  // window points, y down -> pixels, y up
  Vec2 FromTouch(float x, float y) const;    // 0..1 of the window, y down -> pixels, y up
  int FingerSlot(SDL_FingerID id, bool create);
  void Queue(InputSystem& input, InputSystem::Event::Kind kind, int finger, Vec2 position);

  const SdlWindow& window_;
  std::map<SDL_FingerID, int> fingers_;  // SDL's finger ids to the engine's small ones (0..63)
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};
