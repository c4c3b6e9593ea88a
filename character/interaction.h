// The level's car-entry bridge between the on-foot hero, the framework character that serves as
// the car-entry rig, and the vehicle kits. While the hero stands at a stopped car and the car-in
// button was pressed it dresses the rig as the hero, puts it at the car's entry pose and hands the
// car to the player; the car obeys only while the rig is seated. It shows the car-out button while
// the rig is seated and the car stands; the rig's input calls ExitCar when the hero comes back out.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/per_run.h"

class CarController;
class CarEntry;

class Interaction : public Behaviour {
 public:
  // The bridge of the level: the first one created while the slot is empty.
  static inline SingletonSlot<Interaction> Instance;

  int CurrentCar = 0;                         // index into Car1 and StartEnterCar, written by the car volumes
  Ref<GameObject> onFootPlayer;               // found before the first frame: the level's hero
  Ref<GameObject> CarInteractionPlayer;       // designer-set: the rig's root
  Ref<GameObject> Physics;                    // designer-set: the rig's physics body
  Ref<GameObject> Camera;                     // designer-set: the rig's camera
  bool EnterFlag = false;                     // the hero stands at a stopped car
  bool carInteractionFlag = false;            // the rig is seated
  std::vector<Ref<GameObject>> Car1;          // designer-set: the level's drivable cars
  std::vector<Ref<Transform>> StartEnterCar;  // designer-set: per car, where the rig is placed
  Ref<CarEntry> vehicleEntry;                 // designer-set: the enter/exit kit told of both moves

  // Whether `index` names a car of Car1.
  bool IsCarIndex(int index) const { return index >= 0 && index < int(Car1.size()) && Car1[size_t(index)]; }
  // The current car's object and its kit controller; null when CurrentCar names no car.
  GameObject* CurrentCarObject() const;
  CarController* CurrentCarController() const;
  // The current car stands (at most 1 km/h); a missing car counts as standing, there is nothing to
  // wait for.
  bool CurrentCarStands() const;

  // The on-foot hero has left the current car: the kit puts it beside the car.
  void ExitCar();

  void OnCreate() override;
  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<Interaction>& c);

 private:
  void PlaceRigAtCar();
  void HoldCarWhileRigMoves();
};
