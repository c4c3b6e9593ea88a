// The enter/exit kit: takes the on-foot hero out of play when it gets into a car and hands the
// player's controls and camera to the car; on the way out it puts the hero back beside the
// driver's door on free ground (the other side, behind or in front when that is blocked, never
// inside a wall or another car) and the car stops taking input. Both calls are idempotent for
// the same car, so a caller may repeat them every frame until its own state catches up.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/car_controller.h"
#include "platform/kits/player_controls.h"

class CarCamera;
class FollowCamera;

class CarEntry : public Behaviour {
 public:
  // --- designer-set ---
  Ref<GameObject> hero;  // empty: the first shown object tagged heroTag
  std::string heroTag = "Player";
  std::string carTag = "Car";
  Ref<PlayerControls> controls;      // empty: the scene's current controls
  std::string onFootSet = "onFoot";  // the bindings' control sets
  std::string carSet = "car";
  Ref<FollowCamera> heroCamera;                // disabled while driving; optional
  Ref<CarCamera> carCamera;                    // follows the driven car; optional
  float reach = 2.5f;                          // metres between the hero's body and a car's side to get in
  std::vector<Ref<GameObject>> onFootWidgets;  // hidden in a car, back as they were on exit
  std::vector<Ref<GameObject>> carWidgets;     // shown in a car
  Ref<GameObject> enterButton;                 // shown while a standing car is within reach
  EventList onEntered;                         // the hero got into a car
  EventList onExited;                          // the hero got out

  // The hero leaves play and `car` takes the player's input. False when the car is already the
  // one driven (nothing changes) or the hero is not in play.
  bool PlayerEntered(GameObject& heroObject, CarController& car);
  // The hero comes back beside `car`, which stops taking input. False when that car is not the
  // driven one, or no free ground is found around it (the hero stays in).
  bool PlayerExited(CarController& car);

  // Key and button operations: get into the nearest standing car in reach, or out of the driven
  // one while it stands; ToggleCar does whichever applies.
  void EnterNearest();
  void ExitCar();
  void ToggleCar();

  CarController* DrivenCar() const { return car_.Get(); }
  bool InCar() const { return car_ != nullptr; }
  // A standing car within reach of the hero on foot, or null.
  CarController* CarInReach() const;
  // Where the hero would stand on leaving `car` (false when nowhere around it is free).
  bool ExitSpot(const CarController& car, const GameObject& heroObject, Vec3& spot) const;

  void Start() override;
  void Update() override;
  static void Describe(ClassInfo<CarEntry>& c);

 private:
  GameObject* Hero() const;
  void ShowControls(bool inCar);

  Ref<CarController> car_;
  Ref<GameObject> driver_;         // the hero while it is out of play
  std::vector<bool> onFootShown_;  // which on-foot widgets were shown on entry
};
