/*
 * Turns a stored progress counter into a usable button count and unlocks that many buttons from
 * the front of a list.
 */
#include "frontend/open_buttons.h"

#include <string>

#include "common/scene_lookup.h"
#include "platform/ui.h"

int OpenCountWithin(int stored, size_t listSize, std::string_view tag, std::string_view what) {
  int size = int(listSize);
  if (stored >= 0 && stored <= size) return stored;
  // With 6 buttons, -2 becomes 0 and 9 becomes 6.
  int limited = stored < 0 ? 0 : size;
  Log::Error(tag, "the stored " + std::string(what) + " count " + std::to_string(stored) +
                      " does not fit the " + std::to_string(size) + " buttons; using " +
                      std::to_string(limited));
  return limited;
}

void OpenButtons(const std::vector<Ref<GameObject>>& buttons, int count, size_t lockChild) {
  for (int i = 0; i < count && size_t(i) < buttons.size(); ++i) {
    GameObject& entry = *buttons[size_t(i)];
    SceneLookup::Required(entry.GetComponent<Button>()).interactable = true;
    // A button without this child is still made usable; only the hiding is skipped.
    if (Transform* lock = entry.GetTransform().GetChild(lockChild)) lock->GetGameObject().SetActive(false);
  }
}
