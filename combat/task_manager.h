// TaskManager: a task point. When the player's car drives into it the screen fades, the car is
// held, carried to `CarPos` and let go again, the mission's end point appears, and the task point
// leaves the minimap and then the scene.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"

class TaskManager : public Behaviour {
 public:
  Ref<GameObject> Car;            // not read
  Ref<GameObject> CarPos;         // where the car is put, position and rotation
  Ref<MeshRenderer> MesRenderer;  // not read
  Ref<GameObject> EndPoint;       // shown once the car stands at CarPos
  EventList onFade;               // designer-set: starts the screen fader's fade sequence

  void OnTriggerEnter(Collider& other) override;
  static void Describe(ClassInfo<TaskManager>& c);

 private:
  Sequence ChangeCar();
};
