// The input phase, for the engine layer and its tests: the queue that devices and simulated
// input feed, applied once per frame into the state that Input:: reads. Behaviours use input.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/runtime.h"

// The input phase: applies queued events, keeps the per-frame state.
class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(Runtime& runtime);

  struct Event {
    enum class Kind {
      Key,
      MouseMove,
      TouchDown,
      TouchMove,
      TouchUp,
      TouchCancel,
      Axis,
      FrameBreak,
      ReleaseAll
    };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    int fingerId = 0;
    Vec2 position;
    std::string axis;
    float value = 0;
  };
  void Queue(Event event);
  size_t QueuedCount() const { return queue_.size(); }

  // The state of the current frame (what Input:: reads).
  bool Held(KeyCode key) const { return held_[Index(key)]; }
  bool Pressed(KeyCode key) const { return pressed_[Index(key)]; }
  bool Released(KeyCode key) const { return released_[Index(key)]; }
  Vec2 MousePosition() const { return mouse_; }
  Vec2 MouseDelta() const { return mouseDelta_; }
  const std::vector<Touch>& Touches() const { return touches_; }
  // A named axis (raw: keys as -1/0/1 plus the stick; else smoothed); NaN for an unknown name.
  float Axis(std::string_view axis, bool raw) const;
  float Stick(std::string_view axis) const;  // the gamepad's part of an axis

  void BeforeUpdate() override;
  // The slot of a named axis with keys and a smoothed value: 0 Horizontal, 1 Vertical, -1 none.
  static int AxisIndex(std::string_view axis);

 private:
  static size_t Index(KeyCode k) { return size_t(k) < size_t(KeyCode::Count) ? size_t(k) : 0; }
  void Apply(const Event& e);
  std::vector<Event> queue_;
  std::vector<bool> held_, pressed_, released_;
  Vec2 mouse_, mouseDelta_;
  std::vector<Touch> touches_;
  std::vector<std::pair<std::string, float>> sticks_;
  float smoothed_[2] = {0, 0};  // Horizontal, Vertical
};
