// The on-screen joystick of the touch controls: it appears where a thumb lands on its part of the
// screen (the left half by default), follows the thumb up to its radius and reads as a direction
// with a dead zone. Several fingers can be down at once; the joystick keeps only its own.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class TouchJoystick : public Behaviour {
 public:
  // --- designer-set ---
  float radius = 90;        // pixels of thumb travel for a full push, > 0
  float deadZone = 0.15f;   // fraction of the radius read as no push, 0..1
  float areaWidth = 0.5f;   // fraction of the screen width, from the left, where a thumb is taken
  Ref<RectTransform> knob;  // moved with the thumb; optional

  // -1..1 on each axis (x right, y up), length at most 1; zero inside the dead zone. The push is
  // rescaled past the dead zone so that full travel still reads 1.
  Vec2 Value() const { return value_; }
  bool Held() const { return fingerId_ >= 0; }
  int FingerId() const { return fingerId_; }

  // The value for a thumb at `offset` pixels from where it landed (the dead-zone rule above).
  static Vec2 ValueFor(Vec2 offset, float radius, float deadZone);

  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Describe(ClassInfo<TouchJoystick>& c);

 private:
  void Place(Vec2 screen);
  void Release();  // the thumb lifted: back to rest, no push
  int fingerId_ = -1;
  Vec2 origin_;  // where the thumb landed, pixels
  Vec2 value_;
  Vec2 restPosition_;  // the base's anchored position when no thumb holds it
};
