// The third-person kit's fists and feet: hit volumes (trigger colliders on the hero) that the
// strike animations open and close through their clip events, so a blow reaches only what it
// touches inside its strike window, and once: a volume reports a body when it enters, and a
// reopened volume starts afresh. When a strike starts, the aim assist the gun shares turns the
// hero toward the nearest live target close in front and in sight.
#pragma once

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

struct StrikeVolume {
  std::string name;      // as the clip events say it: "FistR", "FootL", ...
  Ref<Collider> volume;  // a trigger collider, closed (disabled) outside its strike window

  static void Describe(ClassInfo<StrikeVolume>& c);
};

class MeleeStrikes : public Behaviour {
 public:
  // --- designer-set ---
  std::vector<StrikeVolume> volumes;
  // States of the object's animation controller that are strikes: entering one aims the hero.
  std::vector<std::string> strikeStates = {"PunchL", "PunchR", "KickL", "KickR", "SpecialAttack"};
  std::string assistTag = "Enemy";  // what the aim assist turns toward
  float assistRange = 2.5f;         // metres, from the hero to the target's origin
  float assistHalfAngle = 60.0f;    // degrees either side of the hero's facing
  // A target whose animation has one of these bools set (or whose kit health is dead) is passed over.
  std::vector<std::string> assistDownBools = {"isDead", "Death"};

  // Clip events. An unknown name logs one line.
  void OpenStrike(std::string name);
  void CloseStrike(std::string name);
  void CloseAll();
  // Turns the hero toward the nearest live target in range, in front and in sight; false when
  // there is none.
  bool AimAssist();
  bool IsOpen(std::string_view name) const;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Describe(ClassInfo<MeleeStrikes>& c);

 private:
  StrikeVolume* Find(std::string_view name);
  bool IsStrike(const std::string& state) const;

  std::string lastState_;
  float lastTime_ = 0;
};
