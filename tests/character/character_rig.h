// The framework character's rig for tests, on a flat ground with its camera: the rig root "Rig"
// holds the physics body "Rig/Body" (with every part the character wires at creation) and the
// animated model "Rig/Model". The character stands at the origin facing +z.
#pragma once

#include <string>

// `objects` is appended to the scene's object list (starting with a comma).
inline std::string CharacterRigScene(const std::string& objects = "") {
  return R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "View", "components": [{"type": "Camera"}, {"type": "CameraController", "mask": 1,
      "currentOrbitCenter": "Rig/Body/Center:CameraOrbitCenterInfo"}]},
  {"name": "Heading"},
  {"name": "Rig", "children": [
    {"name": "Body", "layer": 8, "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Rigidbody", "mass": 70, "freezeRotation": true},
        {"type": "Character", "animator": "Rig/Model:Animation", "cameraController": "View:CameraController",
         "cameraCenter": "Rig/Body/Center:CameraOrbitCenterInfo", "targetTransform": "Heading",
         "footPlacementLayer": 1},
        {"type": "InputManager"}, {"type": "CharacterInteraction", "blockerDetectionLayerMask": 4},
        {"type": "Skill"}, {"type": "SkillFirearmsVariables"}, {"type": "Inventory"},
        {"type": "CharacterRagdollController"}],
      "children": [{"name": "Center", "position": [0, 1.6, 0], "components": [{"type": "CameraOrbitCenterInfo"}]}]},
    {"name": "Model", "components": [{"type": "Animation", "controller": "controller:character"},
        {"type": "AnimatorMovement"}, {"type": "IKController"}, {"type": "AnimatorEvents"}]}]})" +
         objects + "]}";
}
