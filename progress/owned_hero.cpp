/*
 * Ownership is read from the settings store, and index 0 needs no stored flag, so falling back to
 * it always leaves a selection that IsOwned accepts.
 */
#include "progress/owned_hero.h"

#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "progress/progress_keys.h"

namespace OwnedHero {

bool IsOwned(int index) { return index == 0 || Settings::GetInt(ProgressKeys::PurchasedCar(index)) == 1; }

int EnsureSelectedOwned() {
  int selected = Settings::GetInt(ProgressKeys::SelectedPlayer);
  if (IsOwned(selected)) return selected;
  Log::Info("OwnedHero", "hero " + std::to_string(selected) + " is not owned; the level starts with hero 0");
  Settings::SetInt(ProgressKeys::SelectedPlayer, 0);
  return 0;
}

}  // namespace OwnedHero
