#include "combat/player_handler.h"

void PlayerHandler::OnCreate() { Instance.ClaimIfEmpty(this); }

void PlayerHandler::Describe(ClassInfo<PlayerHandler>& c) {
  c.Inherit<Behaviour>().Static("Instance", &Instance);
}
REGISTER_CLASS(PlayerHandler);
