/*
 * Waits for a flag set from outside, then arms the killing volume once and passes contact damage
 * on to other cars. Both the arming and the damage depend on that flag.
 */
#include "combat/throwing_car_module.h"

#include "combat/car_lift.h"
#include "combat/health_controller.h"
#include "common/scene_lookup.h"

namespace {
constexpr float kThrownCarDamage = 100;  // per physics step of contact; the target's latch spaces it
constexpr float kArmingWaitSeconds = 1.5f;
}  // namespace

void ThrowingCarModule::Start() { carLift = SceneLookup::FindBeside<CarLift>(*this); }

void ThrowingCarModule::Update() {
  // PlayOnce keeps the arming to a single frame, because thisCarIsThrown is not reset here and
  // would otherwise start it again every frame.
  if (!thisCarIsThrown || PlayOnce) return;
  StartSequence(ArmingWait());
  SceneLookup::Required(enemyKiller->GetComponent<BoxCollider>()).SetEnabled(true);
  PlayOnce = true;
}

Sequence ThrowingCarModule::ArmingWait() { co_await Wait(kArmingWaitSeconds); }

void ThrowingCarModule::OnTriggerStay(Collider& other) {
  // Contact before the throw does nothing. Damage checks the flag itself, not PlayOnce, and a
  // tagged car without a HealthController is passed over.
  if (!thisCarIsThrown || !other.GetGameObject().CompareTag("LiftCar")) return;
  if (auto* health = other.GetGameObject().GetComponent<HealthController>())
    health->HealthDeduct(kThrownCarDamage);
}

void ThrowingCarModule::Describe(ClassInfo<ThrowingCarModule>& c) {
  c.Inherit<Behaviour>()
      .Field("enemyKiller", &ThrowingCarModule::enemyKiller)
      .Field("carLift", &ThrowingCarModule::carLift)
      .Field("thisCarIsThrown", &ThrowingCarModule::thisCarIsThrown)
      .Field("explosion", &ThrowingCarModule::explosion)
      .Field("PlayOnce", &ThrowingCarModule::PlayOnce);
}
REGISTER_CLASS(ThrowingCarModule);
