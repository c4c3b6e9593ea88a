// EnemyAI: a fighter enemy. Every frame it picks chase, attack, pursue or patrol from its distance
// to the hero (or to the car the hero drives, whose driver's side it runs to), walks there through its
// navigation agent, aims and shoots from its gun point, takes the hero's bullets through DamageEnemy and,
// five seconds after a bullet death, counts itself killed and goes. Its shots (EnemyShooting, bound to the
// shooting clip) lower the hero's kit health by 5 and flash the blood panel. A car that knocks it down
// holds it still until it gets up again.
#pragma once

#include "combat/car_hit_receiver.h"
#include "combat/shot_receiver.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"

class HealthController;
class LevelIntro;

class EnemyAI : public Behaviour, public ShotReceiver, public CarHitReceiver {
 public:
  enum class Row { None, Chase, Attack, Pursue, Patrol, Dead };  // the rows of a frame's choice

 private:
  // What every frame's decision reads, first in the object beside the dispatch flags: a scene runs
  // a thousand fighters, and each line a fighter's frame touches costs a miss.
  Row lastRow_ = Row::None;
  bool lineOfFire_ = false;  // the last aiming ray, in this frame's attack row, met the quarry
  KnockdownClock knocked_;   // lying after a car's hit
  float fullHealth_ = 100;   // Health as it started
  // The level's intro (found at start): while it shows, the fighter patrols and never engages.
  // introLevel_ is read only while intro_, the same object, is alive.
  Ref<Behaviour> intro_;
  LevelIntro* introLevel_ = nullptr;
  bool hasAnswer_ = false;
  long long answerKey_ = 0;  // the quarry cell and own cell the answer was found for
  // The animator's parameters, set several times a frame: kept with their places in its controller.
  AnimatorParameter run_{"run"}, attack_{"attack"}, move_{"move"}, shoot_{"shoot"},
      knockedDown_{"knockedDown"};

 public:
  Ref<GameObject> Point1, Point2;  // the two ends of the patrol line
  Ref<Animation> animator;
  Ref<NavAgent> navMeshAgent;
  NavPath Path;                  // scratch path of the validity test
  bool pathRequestBusy = false;  // a path request is running
  float FollowRange = 20;        // chase radius around the quarry
  float AttackRange = 10;        // attack radius around the quarry
  bool deathSequenceStarted = false;
  bool validPath = false;          // the last path test's answer
  Vec3 target;                     // the destination given to the agent
  Ref<GameObject> Player;          // the quarry on foot
  Ref<GameObject> Car;             // the quarry while the hero drives
  bool EnemyKnowFlag = false;      // knows the hero: set by a chase or a bullet, never cleared
  Ref<GameObject> GunPoint;        // where the aiming ray and the tracer start
  int Damage = 0;                  // not read
  float Health = 100;              // bullet health
  RaycastHit hitInfo;              // the last aiming ray's hit
  Ref<ParticleEffect> EnemyBlood;  // placed at each bullet hit
  Ref<ParticleEffect> Fire;        // muzzle flash
  bool Moveable = false;           // patrols between the points; else holds its ground
  bool changeDirection = false;    // false: heading to Point1; true: heading to Point2
  Ref<AudioSource> audioSource;    // plays the play buttons' combat clips
  // A thin beam shown for a moment from the gun point to where each shot lands.
  Ref<GameObject> Tracer;
  // A fist fighter's blow: what each pass of its punch clip (EnemyPunch) takes off the hero.
  float punchDamage = 5;
  // The first enemy to chase the hero shouts, once for all of them while the app runs.
  static bool& enemyshout;

  void Start() override;
  void Update() override;

  void DamageEnemy(Vec3 htPoint, Vec3 Rotation, int damage) override;
  void KnockedDownByCar(float seconds) override;
  bool KnockedDown() const { return knocked_.Down(); }
  void DamageSound();
  void EnemyShooting(float a);
  // Bound to a fist fighter's punch clip: the blow lands on the hero's kit health, no ray needed.
  void EnemyPunch(float a);
  void DeActictPanal(float a);
  void HideTracer();

  // The bullet health left as a share of what it started with: 0 at or below 0.
  float HealthFraction() const;

  // The state the last frame chose, for tests and the console.
  Row LastRow() const { return lastRow_; }
  // At most this many complete-path tests run in one frame among all fighters; the others reuse
  // their last answer (a fighter's answer is kept while its quarry stays in the same cell).
  static constexpr int kPathTestsPerFrame = 8;
  // How many complete-path tests ran in the current frame so far.
  static int PathTestsThisFrame();

  static void Describe(ClassInfo<EnemyAI>& c);

 private:
  // Gives the agent its target and tests the path; retries through DoSomethink until one is found.
  void RequestPath();
  Sequence DoSomethink();
  Sequence DeathEnemy();
  void GetNewPath();
  bool TestPath();
  void Death();
  GameObject* Quarry(float& margin) const;
  bool HoldsOff() const;
  void PlaySound(const SoundAsset& clip);
  void HideBlood();
  // `amount` off the hero's kit health (never below 0), the blood panel and the hurt or death sound.
  void HurtHero(float amount);
  HealthController* Health_() const;

  bool GetUpAfterKnockdown();  // false while it still lies
};
