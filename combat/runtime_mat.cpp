/*
 * Dresses the model once at start: the career level picks a skin number from a fixed table, and
 * that number indexes the materials set on the component.
 */
#include "combat/runtime_mat.h"

#include <array>
#include <string>

#include "common/scene_lookup.h"
#include "progress/level_selection_state.h"

namespace {
constexpr std::string_view kTag = "RuntimeMat";

// The skin of career levels 1 to 40, in order.
constexpr std::array<int, 40> kSkinOfLevel = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5,   // 1-10
                                              3, 3, 0, 0, 1, 1, 2, 2, 3, 3,   // 11-20
                                              4, 4, 5, 5, 1, 1, 0, 0, 1, 1,   // 21-30
                                              2, 2, 3, 3, 4, 4, 5, 5, 0, 0};  // 31-40
}  // namespace

int RuntimeMat::SkinForLevel(int level) {
  if (level < 1 || level > int(kSkinOfLevel.size())) return -1;
  // Levels count from 1, the table from 0: level 13 reads index 12, which is skin 0.
  return kSkinOfLevel[size_t(level - 1)];
}

void RuntimeMat::Start() {
  int skin = SkinForLevel(LevelSystemStatics::Career_Level_No);
  // Must stay ahead of the size_t cast below, which would turn -1 into a huge index and log an
  // error for a level that simply has no skin.
  if (skin < 0) return;
  if (size_t(skin) >= NewMaterial.size()) {
    Log::Error(kTag, GetGameObject().Path() + ": no skin " + std::to_string(skin) + " among " +
                         std::to_string(NewMaterial.size()) + " materials");
    return;
  }
  SceneLookup::Required(GetComponent<SkinnedMeshRenderer>()).SetMaterial(NewMaterial[size_t(skin)]);
}

void RuntimeMat::Describe(ClassInfo<RuntimeMat>& c) {
  c.Inherit<Behaviour>().Field("NewMaterial", &RuntimeMat::NewMaterial);
}
REGISTER_CLASS(RuntimeMat);
