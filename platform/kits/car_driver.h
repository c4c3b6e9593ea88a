// The computer driver: steers a car along a closed route of points (or toward a moving target)
// by a point a little way ahead on its path, slows before sharp turns, and stops for whatever
// stands in its way (a ray along its course). It writes the car's inputs; the car must not be
// the player's (its control flag off).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/kits/car_controller.h"

class CarDriver : public Behaviour {
 public:
  // --- designer-set ---
  Ref<CarController> car;             // empty: the car on this object
  std::vector<Ref<Transform>> route;  // a closed loop, driven in order; at least 2 points
  Ref<Transform> target;              // when set, driven toward instead of the route
  float cruiseSpeed = 60;             // km/h on straights
  float cornerSpeed = 25;             // km/h through a right-angle turn
  float lookAhead = 9;                // metres ahead on the path that the car steers for
  float slowDownDistance = 30;        // metres before a corner where slowing begins
  float obstacleDistance = 12;        // metres of ray ahead at a standstill; grows with speed
  float arriveDistance = 6;           // metres from a target where the car stops
  bool driving = true;

  // Which point the car heads for, and how many times it has passed the route's first point.
  int NextPoint() const { return next_; }
  int Laps() const { return laps_; }
  // Whether the obstacle ray met something this step.
  bool Blocked() const { return blocked_; }

  void Start() override;
  void FixedStep() override;
  static void Describe(ClassInfo<CarDriver>& c);

 private:
  Vec3 Point(int i) const;
  void Advance(Vec3 at);
  Vec3 LookAheadPoint(Vec3 at) const;
  float WantedSpeed(Vec3 at) const;
  bool SomethingAhead(Vec3 at, Vec3 toward) const;

  CarController* car_ = nullptr;
  int next_ = 0;
  int laps_ = 0;
  bool blocked_ = false;
};
