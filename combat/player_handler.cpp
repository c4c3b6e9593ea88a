/*
 * Passes the hit of the bullet now reporting to the first live ShotReceiver on the object it
 * struck, if that object is tagged Enemy.
 */
#include "combat/player_handler.h"

#include "combat/shot_receiver.h"
#include "platform/kits/kit_bullet.h"

void PlayerHandler::OnCreate() { Instance.ClaimIfEmpty(this); }

void PlayerHandler::Fire() {
  KitBullet* bullet = KitBullet::Reporting();
  if (!bullet || !bullet->Hit().collider) return;
  const RaycastHit& hit = bullet->Hit();
  GameObject& object = hit.collider->GetGameObject();
  if (!object.CompareTag("Enemy")) return;
  for (const auto& component : object.Components()) {
    // A component awaiting destruction can still be in the list and must not take the hit.
    if (component->IsDestroyPending()) continue;
    if (auto* receiver = dynamic_cast<ShotReceiver*>(component.get())) {
      // Stopping at the first receiver keeps one bullet from dealing its damage twice.
      receiver->DamageEnemy(hit.point, hit.normal, bullet->maxDamage);
      return;
    }
  }
}

void PlayerHandler::Describe(ClassInfo<PlayerHandler>& c) {
  c.Inherit<Behaviour>().Static("Instance", &Instance).Op("Fire", &PlayerHandler::Fire);
}
REGISTER_CLASS(PlayerHandler);
