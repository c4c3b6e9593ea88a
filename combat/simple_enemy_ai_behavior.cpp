#include "combat/simple_enemy_ai_behavior.h"

#include <cmath>

#include "platform/kits/world_probe.h"

namespace {
// Height rays start this far above the creature's position, so that a walker standing on the
// ground still finds the ground below it; distances are measured from the position itself.
constexpr float kRayLift = 0.5f;
constexpr float kSmoothBufferMargin = 5;   // flee mode: how far past the attack range to wander
constexpr float kWaypointReach = 1.5f;     // a waypoint is reached this close (plus floatHeight)
constexpr float kWanderSeconds = 2;        // a wandering heading is kept this long
constexpr float kSeenWanderSpread = 0.5f;  // random heading components after the target was seen
constexpr float kCalmWanderSpread = 0.15f;
constexpr float kEstimateBand = 0.5f;  // estimates and the flyer's rays hold within this of floatHeight

float Now() { return float(Time::GameTime()); }
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Where a line of sight starts or ends on an object: the centre of its collider, not its feet, so
// that the ground under two walkers never stands between them.
Vec3 BodyCentre(const GameObject& object) {
  const Transform& t = object.GetTransform();
  if (const Collider* collider = object.GetComponent<Collider>())
    return t.Position() + t.Rotation() * collider->center;
  return t.Position();
}
}  // namespace

void SimpleEnemyAIBehavior::Start() { StartSequence(Initialise()); }

Sequence SimpleEnemyAIBehavior::Initialise() {
  if (estimateElevation && floatHeight > 0) estGravityTimer = Now();
  characterController = GetComponent<CharacterController>();
  initialGo = true;
  co_await NextFrame();
}

void SimpleEnemyAIBehavior::Update() {
  if (on && initialGo) Decide();
}

void SimpleEnemyAIBehavior::Decide() {
  GameObject* quarry = target.Get();
  if (!quarry) return;
  Vec3 own = GetTransform().Position();
  lastVisTargetPos = quarry->GetTransform().Position();
  Vec3 toward = lastVisTargetPos - own;
  Vec3 away = own - lastVisTargetPos;
  float d = Distance(own, lastVisTargetPos);
  if (go) MonitorGravity();
  if (!requireTarget || heldToRound) {
    Patrol();
    return;
  }
  if (TargetIsInSight()) {
    InSightRules(d, toward, away);
    return;
  }
  if (playerHasBeenSeen && !targetIsOutOfSight && go) {
    lostPlayerTimer = Now() + huntingTimer;
    StartSequence(Hunt(lastVisTargetPos));
  } else if (useWaypoints && !targetIsOutOfSight) {
    // Not while a hunt runs: the route would pull the creature away from the spot it hunts.
    Patrol();
  } else if (!playerHasBeenSeen && go && (moveableRadius <= 0 || d < moveableRadius)) {
    WalkNewPath();
  }
}

bool SimpleEnemyAIBehavior::TargetIsInSight() {
  GameObject* quarry = target.Get();
  if (!quarry) return false;
  float d = Distance(GetTransform().Position(), quarry->GetTransform().Position());
  go = !(moveableRadius > 0 && d > moveableRadius);
  if (visualRadius > 0 && d > visualRadius) return false;
  Vec3 from = BodyCentre(GetGameObject());
  Vec3 line = BodyCentre(*quarry) - from;
  float length = line.Length();
  RaycastHit hit;
  // The creature's own body and trigger volumes are not in the way.
  if (length < 1e-4f || !WorldProbe::Raycast(from, line * (1 / length), length, &GetGameObject(), hit))
    return false;
  if (!WorldProbe::BelongsTo(*hit.collider, quarry)) return false;
  playerHasBeenSeen = true;
  return true;
}

void SimpleEnemyAIBehavior::InSightRules(float d, Vec3 toward, Vec3 away) {
  if (!go) return;
  const float ar = attackRange, rd = runDistance, rbd = runBufferDistance;
  const bool f = runAway, t = runTo;
  if (d > ar && !f && !t) {
    enemyCanAttack = false;
    MoveTowards(toward);
  } else if (d > ar + kSmoothBufferMargin && smoothAttackRangeBuffer) {
    smoothAttackRangeBuffer = false;
    WalkNewPath();
  } else if (!f && !t) {
    // Close enough and in neither mode: stand (the last rule, which moves only in the two modes).
  } else if (d > rd && !executeBufferState) {
    monitorRunTo = false;
    if (f)
      WalkNewPath();
    else
      MoveTowards(toward);
  } else if (d < rd && !executeBufferState) {
    enemyCanAttack = false;
    if (!monitorRunTo) executeBufferState = true;
    walkInRandomDirection = false;
    MoveTowards(f ? away : toward);
  } else if (f && executeBufferState && d < rbd) {
    MoveTowards(away);
  } else if (t && d > rbd) {
    MoveTowards(f ? away : toward);
  } else if (executeBufferState && ((f && d > rbd) || (t && d < rbd))) {
    monitorRunTo = true;
    executeBufferState = false;
  }

  if (d < ar) {
    if (f) smoothAttackRangeBuffer = true;
    TryAttack();
  } else if (!f && !t && d < rd) {
    TryAttack();
  }
}

void SimpleEnemyAIBehavior::TryAttack() {
  if (Now() > lastShotFired + attackTime) StartSequence(Attack());
}

Sequence SimpleEnemyAIBehavior::Attack() {
  enemyCanAttack = true;
  if (enemyIsAttacking) co_return;
  enemyIsAttacking = true;
  while (enemyCanAttack) {
    lastShotFired = Now();
    co_await Wait(attackTime);
  }
  // The clock stops with the engagement; the next engagement starts it again.
  enemyIsAttacking = false;
}

Sequence SimpleEnemyAIBehavior::Hunt(Vec3 spot) {
  targetIsOutOfSight = true;
  for (;;) {
    MoveTowards(spot - GetTransform().Position());
    if (TargetIsInSight()) {
      targetIsOutOfSight = false;
      co_return;
    }
    if (Now() > lostPlayerTimer) {
      targetIsOutOfSight = false;
      playerHasBeenSeen = false;
      co_return;
    }
    co_await NextFrame();
  }
}

void SimpleEnemyAIBehavior::MoveTowards(Vec3 direction) {
  Vec3 flat = Flat(direction);
  if (flat.Length() < 1e-4f) return;  // standing on its goal: no turn, no step
  float speed = float(executeBufferState ? runSpeed : walkInRandomDirection ? randomSpeed : walkSpeed);
  Transform& self = GetTransform();
  Quat turned = Slerp(self.Rotation(), Quat::LookRotation(flat), Clamp01(rotationSpeed * Time::DeltaTime()));
  self.SetRotation(Quat::FromEulerDegrees({0, turned.EulerDegrees().y, 0}));
  Vec3 forward = self.Forward();
  Vec3 velocity = forward * (speed * Clamp01(Dot(forward, flat.Normalized())));
  if (!canFly && floatHeight <= 0) velocity.y -= gravity;
  characterController->Move(velocity * Time::DeltaTime());
}

void SimpleEnemyAIBehavior::WalkNewPath() {
  if (walkInRandomDirection) {
    MoveTowards(randomDirection);
  } else {
    walkInRandomDirection = true;
    float spread = playerHasBeenSeen ? kSeenWanderSpread : kCalmWanderSpread;
    randomDirection = {Rng::Range(-spread, spread), 0, Rng::Range(-spread, spread)};
    randomDirectionTimer = Now();
  }
  if (Now() > randomDirectionTimer + kWanderSeconds) walkInRandomDirection = false;
}

void SimpleEnemyAIBehavior::Patrol() {
  if (pauseWpControl || waypoints.empty()) return;
  if (wpPatrol < 0 || wpPatrol >= int(waypoints.size())) wpPatrol = 0;
  Vec3 own = GetTransform().Position();
  Vec3 point = waypoints[size_t(wpPatrol)]->GetTransform().Position();
  float before = Distance(own, point);
  MoveTowards(point - own);
  if (before > floatHeight + kWaypointReach) return;
  if (!pauseAtWaypoints) {
    NewPath();
    return;
  }
  pauseWpControl = true;
  StartSequence(PauseAtWaypoint());
}

Sequence SimpleEnemyAIBehavior::PauseAtWaypoint() {
  co_await Wait(Rng::Range(pauseMin, pauseMax));
  NewPath();
  pauseWpControl = false;
}

void SimpleEnemyAIBehavior::NewPath() {
  const int n = int(waypoints.size());
  if (n <= 1) {  // a route of one point (or none) keeps the creature at it
    wpPatrol = 0;
    wpCountdown = false;
    return;
  }
  if (!wpCountdown) {
    if (++wpPatrol >= n) {
      if (reversePatrol) {
        wpCountdown = true;
        wpPatrol = n - 2;
      } else {
        wpPatrol = 0;
      }
    }
  } else if (--wpPatrol < 0) {
    wpCountdown = false;
    wpPatrol = 1;
  }
}

bool SimpleEnemyAIBehavior::GroundBelow(float maxDistance, float& height) const {
  RaycastHit hit;
  Vec3 origin = GetTransform().Position() + Vec3{0, kRayLift, 0};
  float reach = maxDistance >= kInfinity ? kInfinity : maxDistance + kRayLift;
  if (!WorldProbe::Raycast(origin, {0, -1, 0}, reach, &GetGameObject(), hit)) return false;
  height = hit.distance - kRayLift;
  return true;
}

// A new estimate of the height to correct. A hoverer that finds nothing below sinks; a flyer or a
// walker keeps its last estimate.
void SimpleEnemyAIBehavior::Estimate(bool noHitSinks) {
  float h = 0;
  if (GroundBelow(kInfinity, h)) {
    if (h < floatHeight - kEstimateBand) {
      estCheckDirection = 1;
      estHeight = floatHeight - h;
    } else if (h > floatHeight + kEstimateBand) {
      estCheckDirection = 2;
      estHeight = h - floatHeight;
    } else {
      estCheckDirection = 3;
    }
  } else if (noHitSinks) {
    estCheckDirection = 2;
    estHeight = 2 * floatHeight;
  }
  estGravityTimer = Now() + estRayTimer;
}

void SimpleEnemyAIBehavior::MonitorGravity() {
  const bool estimates = estimateElevation && estRayTimer > 0;
  const bool hovering = !canFly && floatHeight > 0;
  float v = 0;
  if (estimates) {
    if (Now() > estGravityTimer) Estimate(hovering);
    float sink = hovering ? gravity : antigravity;
    if (estCheckDirection == 2) v = -sink;
    if (estCheckDirection == 1) v = antigravity;
    if (estCheckDirection == 1 || estCheckDirection == 2) estHeight -= std::fabs(v) * Time::DeltaTime();
  } else if (hovering) {
    float h = 0;
    if (!GroundBelow(floatHeight + 1, h))
      v = -gravity;
    else if (h < floatHeight)
      v = antigravity;
  } else {
    float h = 0;
    if (GroundBelow(kInfinity, h)) {
      if (h < floatHeight - kEstimateBand) v = antigravity;
      if (h > floatHeight + kEstimateBand) v = -antigravity;
    }
  }
  if (estimates && estHeight < 0) return;
  characterController->Move(Vec3{0, v, 0} * Time::DeltaTime());
}

void SimpleEnemyAIBehavior::Describe(ClassInfo<SimpleEnemyAIBehavior>& c) {
  using S = SimpleEnemyAIBehavior;
  c.Inherit<Behaviour>()
      .Field("on", &S::on)
      .Field("canFly", &S::canFly)
      .Field("floatHeight", &S::floatHeight)
      .Field("runAway", &S::runAway)
      .Field("runTo", &S::runTo)
      .Field("runDistance", &S::runDistance)
      .Field("runBufferDistance", &S::runBufferDistance)
      .Field("walkSpeed", &S::walkSpeed)
      .Field("runSpeed", &S::runSpeed)
      .Field("randomSpeed", &S::randomSpeed)
      .Field("rotationSpeed", &S::rotationSpeed)
      .Field("visualRadius", &S::visualRadius)
      .Field("moveableRadius", &S::moveableRadius)
      .Field("attackRange", &S::attackRange)
      .Field("attackTime", &S::attackTime)
      .Field("useWaypoints", &S::useWaypoints)
      .Field("reversePatrol", &S::reversePatrol)
      .Field("waypoints", &S::waypoints)
      .Field("pauseAtWaypoints", &S::pauseAtWaypoints)
      .Field("pauseMin", &S::pauseMin)
      .Field("pauseMax", &S::pauseMax)
      .Field("huntingTimer", &S::huntingTimer)
      .Field("estimateElevation", &S::estimateElevation)
      .Field("estRayTimer", &S::estRayTimer)
      .Field("requireTarget", &S::requireTarget)
      .Field("target", &S::target)
      .Op("TargetIsInSight", &S::TargetIsInSight)
      .Op("MoveTowards", &S::MoveTowards)
      .Op("WalkNewPath", &S::WalkNewPath)
      .Op("Patrol", &S::Patrol)
      .Op("MonitorGravity", &S::MonitorGravity)
      .Op("NewPath", &S::NewPath);
}
REGISTER_CLASS(SimpleEnemyAIBehavior);
