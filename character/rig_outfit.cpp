#include "character/rig_outfit.h"

void RigOutfit::Wear(GameObject& hero) {
  if (wornFor_.Get() == &hero) return;
  for (const Ref<GameObject>& copy : worn_)
    if (copy) Destroy(copy.Get());
  worn_.clear();
  wornFor_ = &hero;
  GetTransform().SetLocalScale(hero.GetTransform().LocalScale());
  for (const OutfitPiece& piece : pieces) {
    Transform* original = hero.GetTransform().Find(piece.from);
    if (!original || !piece.bone) {
      Log::Warning("RigOutfit", "no \"" + piece.from + "\" on " + hero.Name() + " to copy");
      continue;
    }
    GameObject* copy = Runtime::Get().Instantiate(original->GetGameObject(), piece.bone.Get());
    copy->GetTransform().SetLocalPosition(piece.offset);
    copy->GetTransform().SetLocalRotation(original->LocalRotation());
    copy->GetTransform().SetLocalScale(original->LocalScale());
    worn_.emplace_back(copy);
  }
}

void OutfitPiece::Describe(ClassInfo<OutfitPiece>& c) {
  c.Field("from", &OutfitPiece::from).Field("bone", &OutfitPiece::bone).Field("offset", &OutfitPiece::offset);
}

void RigOutfit::Describe(ClassInfo<RigOutfit>& c) {
  c.Inherit<Behaviour>().Field("pieces", &RigOutfit::pieces);
}
REGISTER_CLASS(RigOutfit);
