// SimpleEnemyAIBehavior: a self-steering creature on a character body (a walking guard, a hoverer,
// a flyer). It patrols a waypoint route or wanders, watches one target by line of sight within its
// visual radius, walks up to it (or keeps away from it, or runs in from afar), hunts the spot where
// it last saw the target for a while, and holds its height over the ground with downward rays.
// It keeps an attack clock but deals no damage and sets no animation parameter: what an attack
// does, and how the creature looks doing it, belong to its companions (PatrolGuard for a guard).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

class SimpleEnemyAIBehavior : public Behaviour {
 public:
  bool on = true;                          // the behaviour acts at all
  bool canFly = false;                     // no gravity while walking
  float floatHeight = 0;                   // height held over the ground; above 0 the creature hovers
  bool runAway = false;                    // flee mode: keep away from the target
  bool runTo = false;                      // run-to mode: close in from afar
  float runDistance = 25;                  // inner distance of the flee and run-to modes
  float runBufferDistance = 50;            // outer distance of the flee and run-to modes
  int walkSpeed = 10;                      // units per second, approaching or patrolling
  int runSpeed = 15;                       // while a committed run is under way
  int randomSpeed = 10;                    // while wandering
  float rotationSpeed = 20;                // turning rate factor
  float visualRadius = 100;                // sight radius; 0 or less: unlimited
  float moveableRadius = 200;              // beyond it a visible target is ignored; 0 or less: unlimited
  float attackRange = 10;                  // attack distance
  float attackTime = 0.5f;                 // seconds between ticks of the attack clock
  bool useWaypoints = false;               // patrol the route while the target is not in sight
  bool reversePatrol = true;               // walk the route back and forth instead of in a loop
  std::vector<Ref<GameObject>> waypoints;  // the route, in order
  bool pauseAtWaypoints = false;
  float pauseMin = 1, pauseMax = 3;  // bounds of the random pause at a waypoint, seconds
  float huntingTimer = 5;            // seconds spent hunting the last seen spot
  bool estimateElevation = false;    // keep height by periodic estimates, not every-frame rays
  float estRayTimer = 1;             // seconds between height estimates
  bool requireTarget = true;         // without it the creature only patrols
  Ref<GameObject> target;            // the watched target: the object carrying its collider
  // Set by the owner while the creature must keep to its round whatever it sees (not scene data).
  bool heldToRound = false;

  void Start() override;
  void Update() override;

  // The sight test; also decides whether the target is inside the action radius (`go`).
  bool TargetIsInSight();
  // One steering step along `direction` (only its horizontal part turns and drives the creature).
  void MoveTowards(Vec3 direction);
  void WalkNewPath();  // wander
  void Patrol();       // one step of the waypoint route
  void MonitorGravity();
  void NewPath();  // advance the route

  // Read-outs of the internal state, for companions, tests and the console.
  bool Go() const { return go; }
  bool PlayerHasBeenSeen() const { return playerHasBeenSeen; }
  bool TargetIsOutOfSight() const { return targetIsOutOfSight; }
  bool EnemyCanAttack() const { return enemyCanAttack; }
  bool ExecuteBufferState() const { return executeBufferState; }
  float LastShotFired() const { return lastShotFired; }
  int WaypointIndex() const { return wpPatrol; }
  bool WalkingRouteBack() const { return wpCountdown; }
  int EstCheckDirection() const { return estCheckDirection; }
  float EstHeight() const { return estHeight; }
  Vec3 LastVisTargetPos() const { return lastVisTargetPos; }

  static void Describe(ClassInfo<SimpleEnemyAIBehavior>& c);

 private:
  Sequence Initialise();
  Sequence Hunt(Vec3 spot);
  Sequence Attack();
  Sequence PauseAtWaypoint();
  void Decide();
  void InSightRules(float d, Vec3 toward, Vec3 away);
  void TryAttack();
  // The height of the creature's position over what is below it, or false when nothing is within
  // `maxDistance`.
  bool GroundBelow(float maxDistance, float& height) const;
  void Estimate(bool noHitSinks);

  bool initialGo = false;
  bool go = true;  // the target is inside the action radius
  Vec3 lastVisTargetPos;
  Ref<CharacterController> characterController;
  bool playerHasBeenSeen = false, enemyCanAttack = false, enemyIsAttacking = false;
  bool executeBufferState = false, walkInRandomDirection = false;
  float lastShotFired = 0, lostPlayerTimer = 0;  // game time, seconds
  bool targetIsOutOfSight = false;
  Vec3 randomDirection;
  float randomDirectionTimer = 0;
  float gravity = 20;
  float antigravity = 2;
  float estHeight = 0;        // remaining height to correct
  float estGravityTimer = 0;  // time of the next estimate
  int estCheckDirection = 0;  // 1 rise, 2 sink, 3 hold
  bool wpCountdown = false;   // walking the route backwards
  bool monitorRunTo = false;
  int wpPatrol = 0;  // the current waypoint
  bool pauseWpControl = false;
  bool smoothAttackRangeBuffer = false;
};
