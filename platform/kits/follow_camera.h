// The third-person kit's follow camera: behind and above the hero, turned by the player's look
// input (a drag on the right half of the screen, the mouse, the right stick). When a wall stands
// between it and the hero, or a post hides the hero's body, it pulls in at once, eases back out
// when the way clears, and never ends up inside geometry. A light shake can be added on hits.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/kits/player_controls.h"

class FollowCamera : public Behaviour {
 public:
  // --- designer-set ---
  Ref<Transform> target;  // the hero; empty or hidden: the first shown object of targetTag
  std::string targetTag = "Player";
  Ref<PlayerControls> controls;  // empty: the scene's current controls
  float distance = 5.0f;         // metres from the pivot when nothing is in the way, > 0
  float pivotHeight = 1.5f;      // metres above the target's origin that the camera looks at
  float shoulderOffset = 0.0f;   // metres the pivot sits to the right, so the hero leaves the centre free
  // Body height the distances are set for; a taller target's character body scales them up.
  float referenceHeight = 1.8f;
  float pitch = 18.0f;  // degrees down, kept within minPitch..maxPitch
  float minPitch = -10.0f;
  float maxPitch = 60.0f;
  float radius = 0.3f;            // metres kept clear around the camera, > 0
  float easeOutSpeed = 4.0f;      // metres per second back out when the way clears
  float followTurnSpeed = 90.0f;  // degrees per second swinging behind a moving hero; 0: never

  // Adds a shake of `strength` metres that dies away within half a second.
  void Shake(float strength);
  float Yaw() const { return yaw_; }
  void SetYaw(float degrees) { yaw_ = degrees; }
  // The distance from the pivot the camera holds now.
  float CurrentDistance() const { return current_; }

  void Start() override;
  void AfterUpdate() override;
  static void Describe(ClassInfo<FollowCamera>& c);

  // Places the camera for the current target, yaw and pitch at once (no easing).
  void Snap();

 private:
  Transform* Target();
  void Place(float dt, bool snap);

  float yaw_ = 0;
  float current_ = 0;
  float shake_ = 0;
  float shakeFade_ = 0;  // metres per second
  bool placed_ = false;
  // What the last placing worked from. While all of it stands (the hero, the view, the camera's
  // settings and distance, the scenery its probes meet, the camera's own transform), the camera
  // stands where it was placed and the probes are not made again.
  struct PlacedFrom {
    Vec3 hero;
    float yaw = 0, pitch = 0, size = 0, current = 0;
    float distance = 0, pivotHeight = 0, shoulderOffset = 0, radius = 0;
    const Transform* target = nullptr;
    uint64_t scenery = 0, cameraVersion = 0;
    bool operator==(const PlacedFrom&) const = default;
  } placedFrom_;
};
