#include "platform/kits/hero_motor.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/world_probe.h"
#include "platform/rendering.h"

namespace {
constexpr std::string_view kTag = "HeroMotor";
// A small push into the ground while standing keeps the body in contact on slopes and steps down.
constexpr float kGroundHoldSpeed = 2.0f;
constexpr float kMinTurnSpeed = 0.1f;  // m/s below which the hero keeps its facing
// How far below where it was placed the hero looks for ground to stand on at start: a spawn point
// a little above the pavement (a kerb's height) is not a fall.
constexpr float kStartGroundReach = 0.5f;
// A move that shifts the hero less than this (metres) has left it standing where it was.
constexpr float kRestDrift = 1e-5f;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void HeroMotor::Start() {
  body_ = GetComponent<CharacterController>();
  anim_ = GetComponent<Animation>();
  // The body has not moved yet, so it cannot tell whether it stands: ground found within reach
  // below takes it, and a start higher up falls from there as usual. Either way the first frame
  // shows where the hero really is, and a jump on it is taken.
  if (body_)
    grounded_ = SetDownOnGround(kStartGroundReach);
  else
    Log::Error(kTag, DebugName() + ": needs a CharacterController on its object");
}

bool HeroMotor::SetDownOnGround(float reach) {
  CharacterController& body = *body_;
  const Transform& transform = GetTransform();
  Vec3 scale = transform.LossyScale();
  Vec3 centre = transform.Position() + transform.Rotation() * Scale(body.center, scale);
  float halfHeight = std::max(body.height * scale.y, 2 * body.radius * std::max(scale.x, scale.z)) / 2;
  RaycastHit ground;
  if (WorldProbe::Raycast(centre, Vec3::Up() * -1.0f, halfHeight + reach, &GetGameObject(), ground))
    body.Move(Vec3::Up() * -ground.distance);
  return body.IsGrounded();
}

void HeroMotor::Jump() {
  if (grounded_) jumpWanted_ = true;
}

Vec3 HeroMotor::WantedGroundVelocity() {
  PlayerControls* input = controls ? controls.Get() : PlayerControls::Current();
  if (!input || !canMove) return {};
  Vec2 move = input->Move();
  if (move.Length() < 0.01f) return {};
  Transform* facing = view ? view.Get() : nullptr;
  if (!facing)
    if (Camera* camera = Camera::Main()) facing = &camera->GetTransform();
  Vec3 forward = facing ? Flat(facing->Forward()) : Vec3::Forward();
  if (forward.LengthSquared() < 1e-6f) forward = facing ? Flat(facing->Up()) : Vec3::Forward();
  forward = forward.Normalized();
  Vec3 right = Cross(Vec3::Up(), forward);
  float speed = input->Run() ? runSpeed : walkSpeed;
  return (right * move.x + forward * move.y) * speed;
}

Quat HeroMotor::Turned(Quat now, Vec3 direction, float dt) const {
  Vec3 flat = Flat(direction);
  if (flat.Length() < kMinTurnSpeed) return now;
  return RotateTowards(now, Quat::LookRotation(flat.Normalized()), turnSpeed * dt);
}

void HeroMotor::Update() {
  CharacterController* body = body_.Get();
  if (!body) return;
  float dt = Time::DeltaTime();
  if (dt <= 0) return;

  PlayerControls* input = controls ? controls.Get() : PlayerControls::Current();
  Vec3 wanted = WantedGroundVelocity();
  if (input && input->JumpPressed()) Jump();
  groundVelocity_ = MoveTowards(groundVelocity_, wanted, acceleration * dt);
  Transform& transform = GetTransform();

  Animation* anim = anim_.Get();
  if (jumpWanted_ && grounded_) {
    verticalSpeed_ = std::sqrt(2 * gravity * jumpHeight);
    grounded_ = false;
    if (anim) anim->SetTrigger("Jump");
  }
  jumpWanted_ = false;
  const bool stood = grounded_;
  // Standing, asked to go nowhere, not moved by anything since its last move left it standing
  // still, and nothing around it changed (no static body, no moving one near): the move would
  // leave it where it is, so it is not made.
  if (stood && verticalSpeed_ <= 0 && groundVelocity_ == Vec3{} && restVersion_ == transform.Version() &&
      restScenery_ == Physics::SceneryVersion() && body->MoversAround() == restMovers_) {
    ShowMotion(anim, 0, true);
    return;
  }
  if (grounded_ && verticalSpeed_ <= 0)
    verticalSpeed_ = -kGroundHoldSpeed;
  else
    verticalSpeed_ -= gravity * dt;

  Vec3 before = transform.Position();
  uint8_t touched = body->Move((groundVelocity_ + Vec3::Up() * verticalSpeed_) * dt);
  if ((touched & kCollidedAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
  grounded_ = body->IsGrounded() && verticalSpeed_ <= 0;
  // Walking off a kerb steps down it, as walking onto one steps up: no fall and landing for a drop
  // the body could have climbed.
  if (stood && !grounded_ && verticalSpeed_ <= 0) grounded_ = SetDownOnGround(body->stepOffset);
  if (grounded_) verticalSpeed_ = std::max(verticalSpeed_, -kGroundHoldSpeed);
  // Walking into a wall keeps only the part of the motion the wall allowed.
  Vec3 moved = Flat(transform.Position() - before) / dt;
  if (moved.Length() < groundVelocity_.Length()) groundVelocity_ = moved;

  // Turned toward the motion and upright whatever happened: only the heading is kept.
  Quat now = transform.Rotation();
  Vec3 heading = Flat(Turned(now, groundVelocity_, dt) * Vec3::Forward());
  if (heading.LengthSquared() > 1e-6f) {
    Quat upright = Quat::LookRotation(heading.Normalized());
    if (!(upright == now)) transform.SetRotation(upright);  // an unchanged turn leaves the body in place
  }

  ShowMotion(anim, moved.Length(), grounded_);
  // Left where it was, and standing: at rest from here until something changes. A moving body
  // awake beside it may push it or carry it off: not at rest while one is.
  restVersion_ = 0;
  if (grounded_ && (transform.Position() - before).LengthSquared() < kRestDrift * kRestDrift) {
    restMovers_ = body->MoversAround();
    restScenery_ = Physics::SceneryVersion();
    if (!restMovers_.anyAwake) restVersion_ = transform.Version();
  }
}

void HeroMotor::ShowMotion(Animation* anim, float speed, bool grounded) {
  if (!anim) return;
  static const NameId kSpeed = NameId::Of("Speed"), kGrounded = NameId::Of("IsGrounded");
  anim->SetFloat(kSpeed, speed);
  anim->SetBool(kGrounded, grounded);
}

void HeroMotor::Describe(ClassInfo<HeroMotor>& c) {
  c.Inherit<Behaviour>()
      .Field("walkSpeed", &HeroMotor::walkSpeed)
      .Field("runSpeed", &HeroMotor::runSpeed)
      .Field("acceleration", &HeroMotor::acceleration)
      .Field("turnSpeed", &HeroMotor::turnSpeed)
      .Field("jumpHeight", &HeroMotor::jumpHeight)
      .Field("gravity", &HeroMotor::gravity)
      .Field("controls", &HeroMotor::controls)
      .Field("view", &HeroMotor::view)
      .Field("canMove", &HeroMotor::canMove)
      .Op("Jump", &HeroMotor::Jump);
}
REGISTER_CLASS(HeroMotor);
