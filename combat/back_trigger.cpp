/*
 * Looks up the tagged hero and finish once at start and stores their positions and the distance
 * between them. These are copies, so they keep describing the start after the hero moves.
 */
#include "combat/back_trigger.h"

#include "common/scene_lookup.h"

void BackTrigger::Start() {
  GameObject& hero = SceneLookup::Required(FindWithTag("Player"));
  GameObject& finish = SceneLookup::Required(FindWithTag("Finish"));
  StartPoint = hero.GetTransform().Position();
  EndPoint = finish.GetTransform().Position();
  TotalDistance = Distance(StartPoint, EndPoint);
}

void BackTrigger::Describe(ClassInfo<BackTrigger>& c) {
  c.Inherit<Behaviour>()
      .Field("Car", &BackTrigger::Car)
      .Field("StartPoint", &BackTrigger::StartPoint)
      .Field("EndPoint", &BackTrigger::EndPoint)
      .Field("TotalDistance", &BackTrigger::TotalDistance);
}
REGISTER_CLASS(BackTrigger);
