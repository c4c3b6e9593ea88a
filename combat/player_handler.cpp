#include "combat/player_handler.h"

namespace {
void ResetPlayerHandlerSlot() { PlayerHandler::Instance.Reset(); }
REGISTER_RUN_STATICS(ResetPlayerHandlerSlot);
}  // namespace

void PlayerHandler::OnCreate() {
  if (!Instance) Instance = this;
}

void PlayerHandler::Describe(ClassInfo<PlayerHandler>& c) {
  c.Inherit<Behaviour>().Static("Instance", &Instance);
}
REGISTER_CLASS(PlayerHandler);
