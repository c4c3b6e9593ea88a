// The car-entry rig's outfit: copies of the on-foot hero's clothing pieces (its jacket, its hat and
// glasses) hung on the rig's bones, and the hero's build, so that the character walking into the
// car looks like the hero the user plays. On the rig's animated model.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

struct OutfitPiece {
  std::string from;     // path of the piece under the hero's root ("Skin", "Headwear")
  Ref<Transform> bone;  // the rig's bone that carries the copy
  Vec3 offset;          // the copy's place on that bone; its rotation and scale are the hero's
  static void Describe(ClassInfo<OutfitPiece>& c);
};

class RigOutfit : public Behaviour {
 public:
  std::vector<OutfitPiece> pieces;  // designer-set

  // Dresses the rig as `hero`: earlier copies go, the hero's pieces are copied onto the bones and
  // the model takes the hero's scale. Wearing the same hero again changes nothing.
  void Wear(GameObject& hero);

  static void Describe(ClassInfo<RigOutfit>& c);

 private:
  std::vector<Ref<GameObject>> worn_;
  Ref<GameObject> wornFor_;
};
