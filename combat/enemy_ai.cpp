#include "combat/enemy_ai.h"

#include <algorithm>
#include <cmath>

#include "character/interaction.h"
#include "combat/health_controller.h"
#include "combat/hero_hurt.h"
#include "combat/play_buttons_hander.h"
#include "common/level_cast.h"
#include "common/level_intro.h"
#include "common/scene_lookup.h"
#include "platform/per_run.h"
#include "progress/constants.h"

namespace {
constexpr float kCarMargin = 5;  // the radii widen by this while the hero drives
// A car is run at by its driver's door, this far left of its centre, not by its bumper: a
// fighter standing in front of a car is in its path.
constexpr float kDriverSide = 2.5f;
constexpr float kTurnPointDistance = 5;  // a patrol end counts as reached this close
constexpr float kAimRayLength = 100;
constexpr float kPathRetrySeconds = 0.01f;
constexpr float kHurtSoundDelay = 0.2f;
constexpr float kDeathSeconds = 5;
constexpr float kShotDamage = 5;
constexpr float kTracerSeconds = 0.07f;
constexpr float kTracerWidth = 0.04f;
// Answers of the path test are kept per cell of this size around the quarry and the fighter.
constexpr float kAnswerCell = 2;

struct FighterStatics {
  bool enemyshout = false;
  uint64_t budgetFrame = ~uint64_t(0);  // the frame the count below belongs to
  int testsThisFrame = 0;
};
PerRunValues<FighterStatics> statics;

long long CellKey(Vec3 a, Vec3 b) {
  auto cell = [](float v) { return (long long)std::floor(v / kAnswerCell) & 0xFFFF; };
  return (cell(a.x) << 48) | (cell(a.z) << 32) | (cell(b.x) << 16) | cell(b.z);
}

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

bool& EnemyAI::enemyshout = statics.enemyshout;

HealthController* EnemyAI::Health_() const { return GetComponent<HealthController>(); }

void EnemyAI::Start() {
  if (Moveable) {
    changeDirection = false;
    target = Point1->GetTransform().Position();
  }
  Path = NavPath{};
  fullHealth_ = Health;
  Car = FindWithTag("Car");
  auto* cast = SceneLookup::FindBeside<LevelCast>(*this);
  Player = cast ? cast->SelectedHero() : FindWithTag("Player");
  introLevel_ = SceneLookup::FindBeside<LevelIntro>(*this);
  intro_ = dynamic_cast<Behaviour*>(introLevel_);
}

float EnemyAI::HealthFraction() const {
  return fullHealth_ > 0 && Health > 0 ? std::min(1.0f, Health / fullHealth_) : 0;
}

bool EnemyAI::HoldsOff() const { return intro_ && introLevel_->IntroShowing(); }

GameObject* EnemyAI::Quarry(float& margin) const {
  PlayButtonsHander* buttons = PlayButtonsHander::Instance.Get();
  bool driving = buttons && buttons->CarFlag;
  margin = driving ? kCarMargin : 0;
  if (!driving) return Player.Get();
  // The car being driven; the first "Car" only when the level has no car-entry bridge.
  Interaction* bridge = Interaction::Instance.Get();
  GameObject* driven = bridge ? bridge->CurrentCarObject() : nullptr;
  return driven ? driven : Car.Get();
}

void EnemyAI::Update() {
  if (!GetUpAfterKnockdown()) return;
  float m = 0;
  GameObject* quarry = Quarry(m);
  if (!quarry) return;  // the hero is gone (the monster form took over): no decision
  Transform& self = GetTransform();
  Vec3 own = self.Position();
  Vec3 q = quarry->GetTransform().Position();
  float d = Distance(own, q);
  float fr = FollowRange + m, ar = AttackRange + m;
  bool alive = Health > 0;
  bool onFoot = quarry == Player.Get();
  Vec3 runTo = onFoot ? q : q - quarry->GetTransform().Right() * kDriverSide;
  // While the level's objective is up the player has no controls: nobody engages yet.
  bool holding = alive && HoldsOff();
  bool engage = alive && !holding;
  lineOfFire_ = false;  // aimed again in the attack row below

  if (engage && d < fr && d > ar) {
    lastRow_ = Row::Chase;
    if (onFoot && !enemyshout) {
      enemyshout = true;
      if (auto* b = PlayButtonsHander::Instance.Get()) PlaySound(b->ShoutEnemy);
    }
    target = runTo;
    HideBlood();
    animator->SetBool(run_, true);
    animator->SetBool(attack_, false);
    animator->SetBool(move_, false);
    EnemyKnowFlag = true;
  } else if (engage && d < ar) {
    lastRow_ = Row::Attack;
    Vec3 origin = GunPoint->GetTransform().Position();
    Vec3 forward = self.Forward();
    target = own;
    if (Vec3 face = Flat(q - own); face.Length() > 1e-4f) self.SetForward(face);
    animator->SetBool(attack_, true);
    animator->SetBool(move_, false);
    hitInfo = RaycastHit{};
    lineOfFire_ = Physics::Raycast(origin, forward, hitInfo, kAimRayLength) && hitInfo.collider &&
                  hitInfo.collider->GetGameObject().CompareTag(quarry->Tag());
    if (lineOfFire_) animator->SetBool(shoot_, true);
  } else if (engage && EnemyKnowFlag && d > fr) {
    lastRow_ = Row::Pursue;
    HideBlood();
    target = runTo;
    animator->SetBool(run_, true);
    animator->SetBool(move_, false);
    animator->SetBool(attack_, false);
  } else if (alive) {
    lastRow_ = Row::Patrol;
    HideBlood();
    if (holding) {  // an objective replayed mid-fight stands a fighter down too
      animator->SetBool(run_, false);
      animator->SetBool(attack_, false);
      animator->SetBool(shoot_, false);
    }
    if (Moveable) {
      animator->SetBool(move_, true);
      if (Distance(own, Point1->GetTransform().Position()) < kTurnPointDistance && !changeDirection) {
        changeDirection = true;
        target = Point2->GetTransform().Position();
      } else if (Distance(own, Point2->GetTransform().Position()) < kTurnPointDistance && changeDirection) {
        changeDirection = false;
        target = Point1->GetTransform().Position();
      }
    } else {
      target = own;
    }
  } else {
    lastRow_ = Row::Dead;
  }
  if (!pathRequestBusy) RequestPath();
}

void EnemyAI::KnockedDownByCar(float seconds) {
  HealthController* health = Health_();
  if (Health <= 0 || deathSequenceStarted || (health && health->isDead) || seconds <= 0) return;
  knocked_.Start(seconds);
  animator->SetBool(knockedDown_, true);
  animator->SetBool(run_, false);
  animator->SetBool(attack_, false);
  animator->SetBool(shoot_, false);
  if (navMeshAgent) navMeshAgent->Stop();
}

bool EnemyAI::GetUpAfterKnockdown() {
  if (!knocked_.Down()) return true;
  if (!knocked_.GetsUp(Time::DeltaTime())) return false;
  animator->SetBool(knockedDown_, false);
  // A bullet may have killed it where it lay: the dead stay stopped.
  HealthController* health = Health_();
  bool alive = Health > 0 && !deathSequenceStarted && !(health && health->isDead);
  if (alive && navMeshAgent) navMeshAgent->Resume();
  return true;
}

void EnemyAI::RequestPath() {
  // The usual answer is a path at once: only a missing one needs the retrying sequence.
  GetNewPath();
  validPath = TestPath();
  if (validPath) return;
  Log::Info("EnemyAI", "InvalidPath");
  pathRequestBusy = true;
  StartSequence(DoSomethink());
}

bool EnemyAI::TestPath() {
  long long key = CellKey(target, GetTransform().Position());
  if (hasAnswer_ && key == answerKey_) return validPath;
  uint64_t frame = Time::FrameCount();
  if (statics.budgetFrame != frame) {
    statics.budgetFrame = frame;
    statics.testsThisFrame = 0;
  }
  // Over budget: keep the last answer (or assume a path until the first test has run).
  if (statics.testsThisFrame >= kPathTestsPerFrame) return hasAnswer_ ? validPath : true;
  statics.testsThisFrame += 1;
  hasAnswer_ = true;
  answerKey_ = key;
  return navMeshAgent->HasCompletePath(target, Path);
}

int EnemyAI::PathTestsThisFrame() {
  return statics.budgetFrame == Time::FrameCount() ? statics.testsThisFrame : 0;
}

void EnemyAI::GetNewPath() { navMeshAgent->SetDestination(target); }

Sequence EnemyAI::DoSomethink() {
  pathRequestBusy = true;
  while (!validPath) {
    co_await Wait(kPathRetrySeconds);
    GetNewPath();
    validPath = TestPath();
  }
  pathRequestBusy = false;
}

void EnemyAI::DamageEnemy(Vec3 htPoint, Vec3 Rotation, int damage) {
  Health -= float(damage);
  EnemyKnowFlag = true;
  if (ParticleEffect* blood = EnemyBlood.Get()) {
    blood->GetTransform().SetPosition(htPoint);
    blood->GetTransform().SetEulerAngles(Rotation);
    blood->Play();
  }
  CallLater("DamageSound", kHurtSoundDelay);
  animator->SetTrigger("HitBullit");
  if (HealthController* health = Health_()) health->ShowBar();
  if (Health > 0) return;
  if (auto* b = PlayButtonsHander::Instance.Get()) PlaySound(b->EnemyDead);
  target = GetTransform().Position();
  DeActictPanal(0);
  // A death already taken by the health component (fists, the special, a crush) is the only one.
  HealthController* health = Health_();
  bool diedElsewhere = health && health->isDead && !deathSequenceStarted;
  if (!deathSequenceStarted && !diedElsewhere) StartSequence(DeathEnemy());
  deathSequenceStarted = true;
}

void EnemyAI::DamageSound() {
  if (auto* b = PlayButtonsHander::Instance.Get()) PlaySound(b->EnemyDamage);
  CancelCall("DamageSound");
}

Sequence EnemyAI::DeathEnemy() {
  deathSequenceStarted = true;
  animator->SetBool("Death", true);
  // The bullet death claims the health component's death too, so no other death runs.
  HealthController* health = Health_();
  if (health) health->ClaimDeath();
  if (navMeshAgent) navMeshAgent->Stop();
  co_await Wait(kDeathSeconds);
  if (health) {
    health->CountKill();
  } else {
    Constants::enemiesKilled += 1;
  }
  Death();
}

void EnemyAI::Death() { Destroy(&GetGameObject()); }

void EnemyAI::EnemyShooting(float /*a*/) {
  PlayButtonsHander* buttons = PlayButtonsHander::Instance.Get();
  if (ParticleEffect* flash = Fire.Get()) flash->Play();
  if (buttons) PlaySound(buttons->fire);
  if (GameObject* beam = Tracer.Get()) {
    Vec3 from = GunPoint->GetTransform().Position();
    Vec3 to = hitInfo.collider ? hitInfo.point : from + GetTransform().Forward() * 30.0f;
    Vec3 along = to - from;
    float length = along.Length();
    if (length > 1e-3f) {
      beam->GetTransform().SetPositionAndRotation(from + along * 0.5f, Quat::LookRotation(along));
      beam->GetTransform().SetLocalScale({kTracerWidth, kTracerWidth, length});
      beam->SetActive(true);
      CallLater("HideTracer", kTracerSeconds);
    }
  }
  // Once it has opened fire a gunman keeps shooting, but a shot whose aim meets a car, a wall or
  // anything else before the hero ends there, as its tracer shows.
  if (lineOfFire_) HurtHero(kShotDamage);
}

void EnemyAI::EnemyPunch(float /*a*/) { HurtHero(punchDamage); }

void EnemyAI::HurtHero(float amount) { ::HurtHero(amount, audioSource.Get()); }

void EnemyAI::HideTracer() {
  if (GameObject* beam = Tracer.Get()) beam->SetActive(false);
}

void EnemyAI::DeActictPanal(float /*a*/) { HideBlood(); }

void EnemyAI::HideBlood() {
  if (auto* b = PlayButtonsHander::Instance.Get()) b->ShowBlood(false);
}

void EnemyAI::PlaySound(const SoundAsset& clip) {
  if (AudioSource* source = audioSource.Get(); source && !clip.name.empty()) source->PlayOneShot(clip);
}

void EnemyAI::Describe(ClassInfo<EnemyAI>& c) {
  c.Inherit<Behaviour>()
      .Field("Point1", &EnemyAI::Point1)
      .Field("Point2", &EnemyAI::Point2)
      .Field("animator", &EnemyAI::animator)
      .Field("navMeshAgent", &EnemyAI::navMeshAgent)
      .Field("pathRequestBusy", &EnemyAI::pathRequestBusy)
      .Field("FollowRange", &EnemyAI::FollowRange)
      .Field("AttackRange", &EnemyAI::AttackRange)
      .Field("deathSequenceStarted", &EnemyAI::deathSequenceStarted)
      .Field("validPath", &EnemyAI::validPath)
      .Field("target", &EnemyAI::target)
      .Field("Player", &EnemyAI::Player)
      .Field("Car", &EnemyAI::Car)
      .Field("EnemyKnowFlag", &EnemyAI::EnemyKnowFlag)
      .Field("GunPoint", &EnemyAI::GunPoint)
      .Field("Damage", &EnemyAI::Damage)
      .Field("Health", &EnemyAI::Health)
      .Field("EnemyBlood", &EnemyAI::EnemyBlood)
      .Field("Fire", &EnemyAI::Fire)
      .Field("Moveable", &EnemyAI::Moveable)
      .Field("changeDirection", &EnemyAI::changeDirection)
      .Field("audioSource", &EnemyAI::audioSource)
      .Field("Tracer", &EnemyAI::Tracer)
      .Field("punchDamage", &EnemyAI::punchDamage)
      .Static("enemyshout", &EnemyAI::enemyshout)
      .Op("DamageSound", &EnemyAI::DamageSound)
      .Op("EnemyShooting", &EnemyAI::EnemyShooting)
      .Op("EnemyPunch", &EnemyAI::EnemyPunch)
      .Op("DeActictPanal", &EnemyAI::DeActictPanal)
      .Op("HideTracer", &EnemyAI::HideTracer);
}
REGISTER_CLASS(EnemyAI);
