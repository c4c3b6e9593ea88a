// The on-foot hero of the third-person kit: moves its character body relative to where the camera
// looks, walks or runs, turns smoothly toward its motion, jumps and falls under its own gravity,
// climbs steps up to the body's step offset, slides along walls and stays upright. It drives the
// animation parameters "Speed" (m/s over the ground), "IsGrounded" and the trigger "Jump".
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/kits/player_controls.h"
#include "platform/physics.h"

class HeroMotor : public Behaviour {
 public:
  // --- designer-set ---
  float walkSpeed = 3.0f;        // m/s at full push without run
  float runSpeed = 6.5f;         // m/s with run held or the stick pushed far
  float acceleration = 25.0f;    // m/s² toward the wanted ground speed
  float turnSpeed = 720.0f;      // degrees per second toward the direction of motion
  float jumpHeight = 1.2f;       // metres the feet rise at the top of a jump, > 0
  float gravity = 20.0f;         // m/s² downward while in the air, > 0
  Ref<PlayerControls> controls;  // empty: the scene's current controls
  Ref<Transform> view;           // whose facing "forward" means; empty: the main camera
  bool canMove = true;           // false holds the hero in place (gravity still acts)

  // Jumps when standing on ground; nothing in the air.
  void Jump();
  // The vertical speed now, m/s (up positive).
  float VerticalSpeed() const { return verticalSpeed_; }
  bool IsGrounded() const { return grounded_; }

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<HeroMotor>& c);

 private:
  // Sets the body down on ground within `reach` metres below its feet; whether it stands now.
  bool SetDownOnGround(float reach);
  Vec3 WantedGroundVelocity();
  // `now` turned toward `direction` by at most this frame's turn.
  Quat Turned(Quat now, Vec3 direction, float dt) const;
  // The animator's ground speed (m/s) and grounded flag.
  static void ShowMotion(Animation* anim, float speed, bool grounded);

  Ref<CharacterController> body_;  // taken at start
  Ref<Animation> anim_;

  Vec3 groundVelocity_;
  float verticalSpeed_ = 0;
  bool grounded_ = false;
  bool jumpWanted_ = false;
  // The hero at rest: its transform's version after the last move, which found it standing still
  // (0, which no transform has: it was not at rest), and the static scenery's then.
  uint64_t restVersion_ = 0;
  uint64_t restScenery_ = 0;
  phys::MoversNear restMovers_;  // the moving bodies beside it then (none of them awake)
};
