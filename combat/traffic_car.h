// TrafficCar: drives a city car round a closed route of points. The car's navigation agent plans
// the way to the route point ahead, the car's computer driver steers for a point along that plan,
// and the agent rides along with the car. A weapon that wrecks the car leaves `destructionTemplate`
// in its place (see WeaponDamage).
#pragma once

#include <vector>

#include "combat/traffic_carry.h"
#include "platform/engine.h"
#include "platform/kits/car_driver.h"
#include "platform/navigation.h"
#include "platform/per_run.h"

class TrafficCar : public Behaviour {
  struct Shared {
    bool canMove = false;  // route following is on, for every traffic car at once
  };
  static inline PerRunValues<Shared> shared_;

 public:
  Ref<NavAgent> agent;                        // plans the way; on the car or a child of it
  Ref<GameObject> destination;                // the route point aimed at
  Ref<GameObject> MovingPoints;               // parent of the route points, in driving order
  int pointCount = 0;                         // index of the current route point
  float distance = 0;                         // metres from the car to `destination`, this frame
  Vec3 previousVel;                           // kept for scene data; not read
  std::vector<Ref<GameObject>> targertArray;  // the route, from the children of MovingPoints
  static inline bool& canMove = shared_.canMove;
  Ref<GameObject> agentDestination;   // "ReferenceMovingPoint": where the agent is sent
  float targetSwitchDistance = 5;     // metres from a route point where the next one is taken
  TemplateAsset destructionTemplate;  // the wreck a weapon leaves (WeaponDamage)
  int startPoint = 0;                 // the route point aimed at first (a spawner's placement)
  float cruiseSpeed = 40;             // km/h on a straight way
  float turnSpeed = 18;               // km/h through a right-angle turn
  float lookAhead = 10;               // metres along the planned way that the driver steers for, at most
  // Metres from the player (the main camera) beyond which the car is carried along its way as a
  // kinematic body instead of driven on its wheels; within it the car drives under full physics.
  float physicsRadius = 70;

  void Start() override;
  void Update() override;
  void FixedStep() override;

  // Halts this car (its agent stopped) and route following for all; resuming undoes both.
  void PauseMovement();
  void ResumeMovement();
  // Leaves the wreck where the car stands and removes the car: a weapon's or a thrown car's blow.
  void Wreck();
  int RouteLength() const { return int(targertArray.size()); }
  // Whether the car is far from the player and carried along its way (see physicsRadius).
  bool IsCarried() const { return carried_; }

  static void Describe(ClassInfo<TrafficCar>& c);

 private:
  void FollowRoute();
  void SteerAlongPlan();
  const std::vector<Vec3>& PlannedWay();
  void SendAgent(Vec3 to);
  bool CanBeCarried() const;
  void TakeUp();
  void Carry();
  void Release();
  void LetGo();

  CarDriver* driver_ = nullptr;
  CarController* car_ = nullptr;
  Rigidbody* body_ = nullptr;
  Ref<GameObject> steerPoint_;  // what the driver drives toward
  bool sent_ = false;           // the agent has been sent to `sentTo_`
  Vec3 sentTo_;
  Vec3 referenceAt_;  // where `agentDestination` was put last (it rides along with the car since)
  bool carried_ = false;
  TrafficCarry carry_;
  std::vector<Vec3> way_;  // the way last planned, kept so that planning allocates nothing
};
