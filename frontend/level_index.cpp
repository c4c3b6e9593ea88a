/*
 * Counts the open levels once at start, marks the last of them, and reapplies that count to the
 * buttons every frame. A press leaves the chosen number in a static before the scene changes.
 */
#include "frontend/level_index.h"

#include "frontend/open_buttons.h"
#include "progress/constants.h"
#include "progress/game_dataa.h"

namespace {
constexpr size_t kCurrentChild = 0;
constexpr size_t kLockChild = 1;
}  // namespace

void LevelIndex::Start() {
  levelsOpen = OpenCountWithin(GameDataa::GetCurrentLevel(), levels.size(), "LevelIndex", "level");
  // With nothing open (a stored 0) there is no current level to mark.
  if (levelsOpen < 1) return;
  // The count starts at 1 and the list at 0: with 7 levels open, levels[6] gets the mark.
  if (Transform* mark = levels[size_t(levelsOpen - 1)]->GetTransform().GetChild(kCurrentChild))
    mark->GetGameObject().SetActive(true);
}

void LevelIndex::Update() { OpenButtons(levels, levelsOpen, kLockChild); }

void LevelIndex::LevelSelect(int value) {
  Constants::selectedLevel = value;
  LoadScene("LoadingScene");
}

void LevelIndex::Describe(ClassInfo<LevelIndex>& c) {
  c.Inherit<Behaviour>()
      .Field("levels", &LevelIndex::levels)
      .Field("levelsOpen", &LevelIndex::levelsOpen)
      .Op("LevelSelect", &LevelIndex::LevelSelect);
}
REGISTER_CLASS(LevelIndex);
