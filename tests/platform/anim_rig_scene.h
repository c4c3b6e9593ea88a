// Scene data for the animation component's tests: a character whose child nodes are the humanoid
// rig at its rest pose.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/anim/animation_library.h"
#include "platform/engine.h"

namespace anim_test {

// The humanoid rig's nodes as scene data, at their rest pose.
inline Json RigNodes() {
  AnimationLibrary library;
  EXPECT_TRUE(library.LoadFolder(std::string(CONTENT_DIR) + "/animation"));
  const Rig& rig = *library.FindRig("humanoid");
  std::array<Json, kBoneCount> nodes;
  for (int i = 0; i < kBoneCount; ++i) {
    Vec3 p = rig.restPose.bones[i].position;
    nodes[i] = {{"name", rig.nodeNames[i]}, {"position", {p.x, p.y, p.z}}, {"children", Json::array()}};
  }
  for (int i = kBoneCount - 1; i > 0; --i) {  // children come after their parents
    int parent = BoneIndex(*BoneParent(static_cast<HumanBone>(i)));
    nodes[parent]["children"].insert(nodes[parent]["children"].begin(), nodes[i]);
  }
  return Json::array({nodes[0]});
}

// A character with an Animation on `controller` and the probe behaviour `probe` beside it.
inline Json Character(const std::string& name, const std::string& controller, bool rootMotion,
                      Vec3 rotation = {}, const std::string& probe = "AnimProbe") {
  return {
      {"name", name},
      {"rotation", {rotation.x, rotation.y, rotation.z}},
      {"components",
       {{{"type", "Animation"}, {"controller", "controller:" + controller}, {"applyRootMotion", rootMotion}},
        {{"type", probe}}}},
      {"children", RigNodes()}};
}

// A character at `position` whose hips carry a cube renderer, so that cameras can see it, with
// the culling given ("Always" or "WhenUnseen").
inline Json SeenCharacter(const std::string& name, const std::string& controller, Vec3 position,
                          const std::string& culling, bool rootMotion, const std::string& probe) {
  Json o = Character(name, controller, rootMotion, {}, probe);
  o["position"] = {position.x, position.y, position.z};
  o["components"][0]["culling"] = culling;
  o["children"][0]["components"] = {{{"type", "MeshRenderer"}, {"mesh", "mesh:cube"}}};
  return o;
}

// A camera at the origin looking down +z: everything at negative z is behind it.
inline Json CameraAtOrigin() {
  return {{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}};
}

}  // namespace anim_test
