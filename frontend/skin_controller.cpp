/*
 * Puts the skin of the store's entry on the model once, at start.
 */
#include "frontend/skin_controller.h"

#include "frontend/store_system.h"

namespace {
constexpr std::string_view kTag = "SkinController";
}  // namespace

void SkinController::Start() {
  int selected = StoreSystem::SelectedIndexForGameplay();
  rendererSkin = GetComponent<SkinnedMeshRenderer>();
  // Handled before the range check, because -1 cast to size_t becomes huge and would be logged as
  // a missing skin.
  if (selected < 0) {
    Log::Warning(kTag, GetGameObject().Path() + ": no store has run yet; the model keeps its own material");
    return;
  }
  Index = selected;
  // With six skins, entries 0 to 5 pass; for 6, Index keeps the number although the material
  // stays.
  if (size_t(Index) >= Skins.size()) {
    Log::Error(kTag, GetGameObject().Path() + ": no skin for store entry " + std::to_string(Index) + " (" +
                         std::to_string(Skins.size()) + " skins)");
    return;
  }
  rendererSkin->SetMaterial(Skins[size_t(Index)]);
}

void SkinController::Describe(ClassInfo<SkinController>& c) {
  c.Inherit<Behaviour>()
      .Field("Skins", &SkinController::Skins)
      .Field("rendererSkin", &SkinController::rendererSkin)
      .Field("Index", &SkinController::Index);
}
REGISTER_CLASS(SkinController);
