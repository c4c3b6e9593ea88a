// The input phase: queued device and simulated events become this frame's key, mouse, touch and
// axis state.
#include "platform/input_system.h"

namespace {
// At this rate a key takes a third of a second to bring its axis from 0 to 1, about 0.05 per frame
// at 60 frames per second.
constexpr float kAxisSpeed = 3;  // units per second toward the keys' value, and back to rest
}  // namespace

int InputSystem::AxisIndex(std::string_view name) {
  return name == "Horizontal" ? 0 : name == "Vertical" ? 1 : -1;
}

// ---------------------------------------------------------------- the system

InputSystem::InputSystem(Runtime&)
    : held_(size_t(KeyCode::Count)), pressed_(size_t(KeyCode::Count)), released_(size_t(KeyCode::Count)) {}

void InputSystem::Queue(Event event) {
  // Bounds: a runaway script cannot grow the queue without end.
  if (queue_.size() >= 100000) {
    Log::Error("Input", "more than 100000 queued input events; this one is dropped");
    return;
  }
  queue_.push_back(std::move(event));
}

// Folds one event into the frame's state. Held keys, mouse position and sticks persist between
// frames; pressed, released and the deltas build up until BeforeUpdate clears them.
void InputSystem::Apply(const Event& e) {
  using Kind = Event::Kind;
  auto findTouch = [&](int id) {
    return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
  };
  switch (e.kind) {
    case Kind::Key: {
      size_t i = Index(e.key);
      // Index sends out-of-range codes to slot 0, that of None. Returning here keeps that slot
      // false, which lookups of unknown names rely on.
      if (i == 0) return;
      // Only a change counts, so a repeated down is no second press. Down and up within one phase
      // leave pressed and released both set, with held false.
      if (e.down && !held_[i]) held_[i] = pressed_[i] = true;
      if (!e.down && held_[i]) {
        held_[i] = false;
        released_[i] = true;
      }
      return;
    }
    case Kind::MouseMove:
      // Moves add up within a frame: from x 10 to 14 to 20 gives a delta of 10. The old position
      // must be read before it is replaced.
      mouseDelta_ = mouseDelta_ + (e.position - mouse_);
      mouse_ = e.position;
      return;
    case Kind::TouchDown: {
      auto it = findTouch(e.fingerId);
      // A second down for a finger that is still down counts as a move, which keeps one entry per
      // finger id.
      if (it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) {
        Event move = e;
        move.kind = Kind::TouchMove;
        Apply(move);
        return;
      }
      // The finger ended earlier in this same phase and is down again; the new touch replaces the
      // ended one.
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
      return;
    }
    case Kind::TouchMove: {
      auto it = findTouch(e.fingerId);
      if (it == touches_.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return;
      it->deltaPosition = it->deltaPosition + (e.position - it->position);
      it->position = e.position;
      // A touch that moves in its first frame stays Began, so readers don't miss its start; the
      // movement still shows in its delta.
      if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      return;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
      auto it = findTouch(e.fingerId);
      if (it == touches_.end()) return;
      if (e.kind == Kind::TouchUp) {
        it->deltaPosition = it->deltaPosition + (e.position - it->position);
        it->position = e.position;
      }
      // The entry stays in the list so that readers see the ending for one frame; the next
      // BeforeUpdate removes it.
      it->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return;
    }
    case Kind::Axis: {
      float v = std::isfinite(e.value) ? Clamp(e.value, -1.0f, 1.0f) : 0.0f;
      for (auto& [name, value] : sticks_)
        if (name == e.axis) {
          value = v;
          return;
        }
      sticks_.emplace_back(e.axis, v);
      return;
    }
    case Kind::ReleaseAll:
      for (size_t i = 0; i < held_.size(); ++i)
        if (held_[i]) {
          held_[i] = false;
          released_[i] = true;
        }
      for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
      // The smoothed key values are left alone, so GetAxis glides back to 0 after a release.
      sticks_.clear();
      return;
    case Kind::FrameBreak:
      return;
  }
}

void InputSystem::BeforeUpdate() {
  std::fill(pressed_.begin(), pressed_.end(), false);
  std::fill(released_.begin(), released_.end(), false);
  mouseDelta_ = {};
  // Ended touches must go before the loop below sets every phase to Stationary, which would erase
  // the mark they are found by.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  size_t used = 0;
  while (used < queue_.size()) {
    const Event& e = queue_[used++];
    if (e.kind == Event::Kind::FrameBreak) break;
    Apply(e);
  }
  // Removes the applied events along with the break that stopped the loop; later events wait for
  // the next frame.
  queue_.erase(queue_.begin(), queue_.begin() + long(used));

  float dt = Time::UnscaledDeltaTime();
  for (int axis = 0; axis < 2; ++axis) {
    // Takes the stick out of the clamped sum, since Axis adds it back. With keys at 1 and the
    // stick at 0.5, the sum clamps to 1 and the target is 0.5, so the smoothed axis settles at 1.
    float target =
        Axis(axis == 0 ? "Horizontal" : "Vertical", true) - Stick(axis == 0 ? "Horizontal" : "Vertical");
    float& v = smoothed_[axis];
    if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;  // reversing snaps through rest
    v = MoveTowards(v, target, kAxisSpeed * dt);
  }
}

float InputSystem::Stick(std::string_view axis) const {
  for (const auto& [name, value] : sticks_)
    if (name == axis) return value;
  return 0;
}

float InputSystem::Axis(std::string_view axis, bool raw) const {
  int index = AxisIndex(axis);
  if (index < 0) return std::nanf("");
  float keys = 0;
  if (index == 0) {
    // Opposite directions cancel to 0, and holding both keys of one direction still counts as 1.
    keys = float((Held(KeyCode::RightArrow) || Held(KeyCode::D)) -
                 (Held(KeyCode::LeftArrow) || Held(KeyCode::A)));
  } else {
    keys =
        float((Held(KeyCode::UpArrow) || Held(KeyCode::W)) - (Held(KeyCode::DownArrow) || Held(KeyCode::S)));
  }
  float base = raw ? keys : smoothed_[index];
  return Clamp(base + Stick(axis), -1.0f, 1.0f);
}

REGISTER_SYSTEM(InputSystem);
