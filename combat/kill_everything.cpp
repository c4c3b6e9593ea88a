#include "combat/kill_everything.h"

#include "combat/health_controller.h"
#include "platform/physics.h"

namespace {
constexpr float kStrikeDamage = 50;
}

// Reported once as an enemy comes inside: a line on every physics step while one stands near the
// hero would bury everything else in the log. An enemy in reach is the normal course of a fight,
// so the line is information, not an error.
void KillEverything::OnTriggerEnter(Collider& other) {
  if (other.GetGameObject().CompareTag("Enemy")) Log::Info("KillEverything", "Enemy detected");
}

void KillEverything::OnTriggerStay(Collider& other) {
  GameObject& object = other.GetGameObject();
  if (!object.CompareTag("Enemy")) return;
  if (!attack) return;
  // An enemy without health cannot take the blow; the arming waits for one that can. One that is
  // still recovering from a hit drops the blow, and the arming is spent all the same.
  HealthController* health = object.GetComponent<HealthController>();
  if (!health) return;
  health->HealthDeduct(kStrikeDamage);
  attack = false;
}

void KillEverything::Describe(ClassInfo<KillEverything>& c) {
  c.Inherit<Behaviour>().Field("attack", &KillEverything::attack);
}
REGISTER_CLASS(KillEverything);
