// The third-person kit's gun: each shot goes to the nearest live target in sight inside a cone
// ahead and within range (the aim assist, which turns the shooter to face it), or straight ahead
// when there is none. The ray starts at the shooter's centre at the muzzle's height, so a target
// pressed against the muzzle is still hit, and passes through the shooter's own colliders and
// every trigger. A shot shows a muzzle flash, a tracer from the muzzle and, where it lands, a
// spark, and hands its hit record to the scene's onHit listeners (Reporting() names the bullet
// during that call). Shots come no faster than the fire rate.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/kits/aim_assist.h"
#include "platform/kits/player_controls.h"
#include "platform/physics.h"
#include "platform/rendering.h"

class KitBullet : public Behaviour {
 public:
  // --- designer-set ---
  Ref<Transform> muzzle;      // where shots start; its object's root is the shooter
  float fireRate = 4.0f;      // shots per second at most, > 0
  int maxDamage = 25;         // the damage a hit may do
  float range = 40.0f;        // metres
  float coneDegrees = 40.0f;  // a target this far off the shooter's facing (or nearer) is aimed at
  std::string targetTag = "Enemy";
  float aimHeight = 1.2f;  // metres above a target's origin the shot goes for
  // A target whose animation has one of these bools set is down and passed over, as is one whose
  // kit health is dead.
  std::vector<std::string> downBools = {"isDead", "Death"};
  std::string fireAction = "fire";  // the controls' action (pressed by the shoot button) that fires
  Ref<PlayerControls> controls;     // empty: the scene's current controls
  Ref<ParticleEffect> muzzleFlash;  // played at each shot
  Ref<ParticleEffect> hitSpark;     // moved to the hit point and played
  Ref<Transform> tracer;            // a thin streak stretched along the shot, shown briefly
  Ref<AudioSource> fireSound;
  EventList onHit;  // after a shot hit a collider

  // The record of the last hit: the collider, the world point, the surface normal.
  const RaycastHit& Hit() const { return hit_; }
  // The bullet whose onHit listeners are being called now, else nullptr.
  static KitBullet* Reporting();

  // Shoots now unless the last shot is less than 1 / fireRate ago. True when it shot.
  bool Fire();
  // The target a shot fired now would go for, or nullptr (straight ahead).
  GameObject* AimTarget();
  // Where a shot fired now would go: unit direction from the shooter's centre at muzzle height.
  Vec3 AimDirection();

  void Update() override;
  static void Describe(ClassInfo<KitBullet>& c);

 private:
  GameObject& Shooter();
  // Where a shot starts: the shooter's centre at the muzzle's height.
  Vec3 Eye();
  Vec3 Facing();
  AimCone Cone() const;
  Vec3 DirectionFrom(Vec3 eye, const GameObject* target);
  Sequence HideTracer();

  RaycastHit hit_;
  double lastShot_ = -1e9;
};
