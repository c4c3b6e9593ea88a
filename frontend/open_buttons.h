// What the mission and level grids share: the first buttons of a list made usable, each with its
// lock mark (a child) hidden, from a counter kept in the progress store.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/engine.h"

// The stored counter limited to the list: a damaged or hand-edited store may hold more than the
// list has (or a negative count); that gives one error line naming `what` and the nearest count
// the list can take.
int OpenCountWithin(int stored, size_t listSize, std::string_view tag, std::string_view what);

// Entries 0 .. count-1 of `buttons`: their Button interactable, their child `lockChild` hidden.
void OpenButtons(const std::vector<Ref<GameObject>>& buttons, int count, size_t lockChild);
