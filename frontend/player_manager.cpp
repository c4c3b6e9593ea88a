/*
 * Polls the hat and glasses keys on every update and switches the model's pieces to match.
 */
#include "frontend/player_manager.h"

#include "platform/base/settings.h"
#include "progress/progress_keys.h"

void PlayerManager::Update() {
  const Ref<GameObject> hats[] = {Hat1, Hat2, Hat3, Hat4};
  // The loop does not stop at the first key that reads 1: with keys 2 and 4 both set, hat 2 is
  // switched on and then replaced by hat 4 in the same pass.
  for (int k = 1; k <= 4; ++k) {
    if (Settings::GetInt(ProgressKeys::Hat(k)) != 1) continue;
    RealHat->SetActive(false);
    for (int i = 1; i <= 4; ++i) hats[i - 1]->SetActive(i == k);
  }
  const Ref<GameObject> glasses[] = {Glass1, Glass2, Glass3, Glass4};
  // Same scheme as the hats, except that no piece of the model's own has to be hidden.
  for (int k = 1; k <= 4; ++k) {
    if (Settings::GetInt(ProgressKeys::Glass(k)) != 1) continue;
    for (int i = 1; i <= 4; ++i) glasses[i - 1]->SetActive(i == k);
  }
}

void PlayerManager::Describe(ClassInfo<PlayerManager>& c) {
  c.Inherit<Behaviour>()
      .Field("Glass1", &PlayerManager::Glass1)
      .Field("Glass2", &PlayerManager::Glass2)
      .Field("Glass3", &PlayerManager::Glass3)
      .Field("Glass4", &PlayerManager::Glass4)
      .Field("RealHat", &PlayerManager::RealHat)
      .Field("Hat1", &PlayerManager::Hat1)
      .Field("Hat2", &PlayerManager::Hat2)
      .Field("Hat3", &PlayerManager::Hat3)
      .Field("Hat4", &PlayerManager::Hat4);
}
REGISTER_CLASS(PlayerManager);
