// TrafficSpawner: fills the city's streets with traffic. On its first frame (after every part of
// the level has started, so a level can turn traffic off) it spreads `carCount` cars evenly over
// the given routes, each one a car template made a TrafficCar: a computer driver, a navigation
// agent on a child "Navigator", and the wreck of its kind.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

struct TrafficKind {
  TemplateAsset car;    // a drivable car (a CarController on its root)
  TemplateAsset wreck;  // what a weapon leaves of it
  static void Describe(ClassInfo<TrafficKind>& c);
};

class TrafficSpawner : public Behaviour {
 public:
  std::vector<TrafficKind> kinds;       // taken in turn
  std::vector<Ref<GameObject>> routes;  // closed routes: parents of their points, in driving order
  int carCount = 20;
  bool spawnTraffic = true;           // cleared by levels without traffic before the first frame
  float spacing = 16;                 // metres at least between two cars placed, and from the player's car
  std::vector<MaterialAsset> paints;  // body colours taken in turn (the renderer "Model/Body")

  void Update() override;
  // Places the traffic now (once; later calls do nothing while it stands), or removes all of it.
  void SpawnTraffic();
  void ClearTraffic();
  int CarsOnStreet() const;

  static void Describe(ClassInfo<TrafficSpawner>& c);

 private:
  struct Placement {
    const GameObject* route;
    int toPoint;  // the route point ahead
    Vec3 position;
    Vec3 heading;
  };
  std::vector<Placement> Placements() const;
  void MakeTraffic(const Placement& place, const TrafficKind& kind, int number);

  bool tried_ = false;
  std::vector<Ref<GameObject>> cars_;
};
