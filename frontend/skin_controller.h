// SkinController: dresses a hero model of the gameplay scene in the material of the character
// last displayed in the store (one material per store entry).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

class SkinController : public Behaviour {
 public:
  std::vector<MaterialAsset> Skins;       // one per store entry, in the store's order (six)
  Ref<SkinnedMeshRenderer> rendererSkin;  // found on its own object at start
  int Index = 0;                          // the store entry whose skin is worn

  // Index = the store's last displayed entry; the renderer's material becomes Skins[Index]. With
  // no store in this run, or no skin for that entry, the model keeps its material (one log line).
  void Start() override;

  static void Describe(ClassInfo<SkinController>& c);
};
