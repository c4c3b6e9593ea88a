// The framework character's rig for tests, on a flat ground with its camera: the rig root "Rig"
// holds the physics body "Rig/Body" (with every part the character wires at creation) and the
// animated model "Rig/Model". The character stands at the origin facing +z. CarDoorScene adds a car
// beside it with a door the character can use.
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

// The character stands at the origin facing +z; the car's door volume reaches it, the start spot
// is 2 m ahead. `extra` adds objects (a second door, a wall).
inline std::string CarDoorScene(const std::string& extra = "") {
  return CharacterRigScene(R"(,
  {"name": "Car", "position": [1.5, 0.8, 2], "components": [{"type": "BoxCollider", "size": [1.6, 1.2, 4], "center": [1, 0, 0]},
      {"type": "Rigidbody", "mass": 1000, "isKinematic": true}, {"type": "CarController"}],
    "children": [
      {"name": "Door", "position": [-0.5, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [6, 3, 8]},
          {"type": "InteractionCar", "interactionStartCollider": "Car/Start:BoxCollider",
           "animatorTriggerStart": "GetInCar", "animatorTriggerInterrupt": "GetOutCar", "isInterruptable": true,
           "car": "Car:Rigidbody", "cameraCenter": "Car/Seat:CameraOrbitCenterInfo",
           "doorHandle": "Car/Handle"}]},
      {"name": "Handle", "position": [-0.8, 0.2, 0.6]}, {"name": "HandTarget"},
      {"name": "Start", "position": [-1.5, -0.8, 0], "rotation": [0, 90, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.6, 2, 0.6], "center": [0, 1, 0]}]},
      {"name": "Seat", "position": [0.5, 0.6, 0], "components": [{"type": "CameraOrbitCenterInfo"}]}]})" +
                           extra);
}
