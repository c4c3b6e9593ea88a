#include "character/rig_outfit.h"

#include "platform/kits/follow_bone.h"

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
    // The hero's piece is carried along the hero's own bones; the copy hangs on the rig's bone
    // instead, and kept following the hero's it would stand where the hero was left.
    for (FollowBone* follow : copy->GetComponentsInChildren<FollowBone>(true)) follow->SetEnabled(false);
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
