// The hero a level starts with is always one the player owns. Browsing the store puts any entry,
// also a locked one, under "SelectedPlayer"; before a level is set up that choice is checked, so
// that every reader of the key in the level sees the same, owned hero.
#pragma once

namespace OwnedHero {

// Store entry `index` is owned: entry 0 always, another when "PurchasedCar" + index is 1.
bool IsOwned(int index);
// A stored "SelectedPlayer" that is not owned becomes 0 (with a log line). Returns the index kept.
int EnsureSelectedOwned();

}  // namespace OwnedHero
