// PlayerManager: dresses one hero model of the gameplay scene in the hat and glasses chosen in the
// store, read from the progress store every frame (so the model follows the choice whatever else
// switches its pieces).
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class PlayerManager : public Behaviour {
 public:
  // The four glasses on the model; shown one at a time when "Glass1".."Glass4" picks one.
  Ref<GameObject> Glass1, Glass2, Glass3, Glass4;
  // The model's own hat; hidden while a shop hat ("Hat1".."Hat4") is worn.
  Ref<GameObject> RealHat;
  // The four shop hats on the model.
  Ref<GameObject> Hat1, Hat2, Hat3, Hat4;

  // With no hat key at 1 the hats keep their state (the model's own design); likewise glasses.
  // When several keys of a group read 1 (not written by the store), the last one wins.
  void Update() override;

  static void Describe(ClassInfo<PlayerManager>& c);
};
