/*
 * Turns rig text into a Rig inside ReadFile's callback, where a thrown DataError abandons the
 * half-filled rig and comes back as the error text. Unknown bone names are rejected first; then a
 * loop over kBoneCount demands every bone, so a returned rig has its arrays filled in HumanBone
 * order.
 */
#include "platform/anim/rig.h"

#include "platform/anim/data_reader.h"

using anim_data::Node;

Result<Rig> ParseRig(std::string_view text, const std::string& fileName, std::string name) {
  Rig rig;
  rig.name = std::move(name);
  std::string error = anim_data::ReadFile(text, fileName, [&](const Node& root) {
    root.AllowOnly({"bones"});
    Node bones = root.Field("bones");
    if (!bones.Json().is_object()) bones.Fail("expected an object of bones");
    for (auto it = bones.Json().begin(); it != bones.Json().end(); ++it)
      if (!BoneFromName(it.key()))
        throw anim_data::DataError(bones.Path() + "/" + it.key(), "unknown bone \"" + it.key() + "\"");
    for (int i = 0; i < kBoneCount; ++i) {
      auto bone = static_cast<HumanBone>(i);
      Node b = bones.Field(BoneName(bone));
      b.AllowOnly({"node", "position", "rotation", "size", "offset"});
      rig.nodeNames[i] = b.Field("node").String();
      // Looking back over earlier bones is enough to catch any pair: if the spine reuses the hips'
      // node, the error points at /bones/spine/node.
      for (int j = 0; j < i; ++j)
        if (rig.nodeNames[j] == rig.nodeNames[i])
          b.Field("node").Fail("node \"" + rig.nodeNames[i] + "\" already plays " +
                               std::string(BoneName(static_cast<HumanBone>(j))));
      rig.restPose.bones[i].position = b.Field("position").Vector3();
      if (auto r = b.OptionalField("rotation"))
        rig.restPose.bones[i].rotation = Quat::FromEulerDegrees(r->Vector3());
      // A bone without "size" gets a 10 cm cube.
      rig.boxSizes[i] = Vec3{0.1f, 0.1f, 0.1f};
      if (auto s = b.OptionalField("size")) rig.boxSizes[i] = s->Vector3();
      if (auto o = b.OptionalField("offset")) rig.boxOffsets[i] = o->Vector3();
    }
  });
  if (!error.empty()) return Status::Fail(std::move(error));
  return rig;
}
