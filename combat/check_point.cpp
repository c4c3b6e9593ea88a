#include "combat/check_point.h"

#include <algorithm>

#include "combat/mission_car.h"
#include "platform/physics.h"

namespace {
constexpr std::string_view kTag = "CheckPoint";
}

GameObject& CheckPoint::EntrantOf(Collider& collider) {
  // A car's parts may carry colliders of their own: the car is the object that holds the body.
  if (Rigidbody* body = collider.AttachedRigidbody()) return body->GetGameObject();
  return collider.GetGameObject();
}

void CheckPoint::OnTriggerEnter(Collider& other) {
  GameObject& entrant = EntrantOf(other);
  std::erase_if(inside_, [](const auto& entry) { return !entry.first; });
  auto known =
      std::find_if(inside_.begin(), inside_.end(), [&](const auto& e) { return e.first == &entrant; });
  if (known != inside_.end()) {
    ++known->second;
    return;
  }
  inside_.emplace_back(&entrant, 1);

  const std::string& tag = entrant.Tag();
  if (tag != "Player" && tag != "Car") return;
  Log::Info(kTag, "entered by " + entrant.Name());
  // A car without the car kit is not a car the mission knows: it runs nothing.
  if (tag == "Car" && !MissionCar::Hold(entrant, 1, true)) return;
  OnCheckPoint_Enter.Invoke();
}

void CheckPoint::OnTriggerExit(Collider& other) {
  GameObject& entrant = EntrantOf(other);
  auto known =
      std::find_if(inside_.begin(), inside_.end(), [&](const auto& e) { return e.first == &entrant; });
  if (known != inside_.end() && --known->second <= 0) inside_.erase(known);
}

void CheckPoint::OnDisable() { inside_.clear(); }

void CheckPoint::Describe(ClassInfo<CheckPoint>& c) {
  c.Inherit<Behaviour>().Field("OnCheckPoint_Enter", &CheckPoint::OnCheckPoint_Enter);
}
REGISTER_CLASS(CheckPoint);
