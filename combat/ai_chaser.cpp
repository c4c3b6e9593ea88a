/*
 * Compares its distance to the player's car every frame and deactivates its own object once in
 * range; while there is no player car it does nothing.
 */
#include "combat/ai_chaser.h"

#include "common/level_cast.h"
#include "common/scene_lookup.h"

void AIChaser::Update() {
  const GameObject* car = SceneLookup::Required(SceneLookup::FindBeside<LevelCast>(*this)).PlayerCar();
  if (!car) return;
  if (Distance(GetTransform().Position(), car->GetTransform().Position()) <= kCatchDistance)
    GetGameObject().SetActive(false);
}

void AIChaser::Describe(ClassInfo<AIChaser>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(AIChaser);
