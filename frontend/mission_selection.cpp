/*
 * Reads the mission counter once at creation, limits it to the button list and unlocks that many
 * buttons on every update.
 */
#include "frontend/mission_selection.h"

#include "frontend/open_buttons.h"
#include "progress/game_dataa.h"

namespace {
constexpr size_t kLockChild = 0;
}

void MissionSelection::OnCreate() {
  MissionOpen =
      OpenCountWithin(GameDataa::GetCurrentMission(), levelsContent.size(), "MissionSelection", "mission");
}

// The stored counter is not reread here, so progress made meanwhile shows only after the object is
// created anew.
void MissionSelection::Update() { OpenButtons(levelsContent, MissionOpen, kLockChild); }

void MissionSelection::Describe(ClassInfo<MissionSelection>& c) {
  c.Inherit<Behaviour>()
      .Field("MissionOpen", &MissionSelection::MissionOpen)
      .Field("levelsContent", &MissionSelection::levelsContent);
}
REGISTER_CLASS(MissionSelection);
