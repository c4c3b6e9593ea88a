// BackTrigger: records, when the level starts, how far the finish lies from the hero in a straight
// line. Nothing reads the figures; they are there to inspect.
#pragma once

#include "platform/engine.h"

class BackTrigger : public Behaviour {
 public:
  Ref<GameObject> Car;  // not read
  Vec3 StartPoint;      // the hero's position at start
  Vec3 EndPoint;        // the finish's position at start
  float TotalDistance = 0;

  void Start() override;
  static void Describe(ClassInfo<BackTrigger>& c);
};
