#include "combat/car_update.h"

#include <charconv>

#include "character/interaction.h"

void CarUpdate::OnTriggerEnter(Collider& other) {
  if (other.GetGameObject().Tag() != "Player") return;
  Interaction* bridge = Interaction::Instance.Get();
  if (!bridge) return;
  const std::string& name = GetGameObject().Name();
  int index = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
  // A name that is not a car's index would leave the bridge pointing at no car: keep the current one.
  if (error != std::errc() || end != name.data() + name.size() || !bridge->IsCarIndex(index)) {
    Log::Error("CarUpdate",
               "volume \"" + name + "\" names no car of the " + std::to_string(bridge->Car1.size()) +
                   " in Interaction.Car1; the current car stays " + std::to_string(bridge->CurrentCar));
    return;
  }
  bridge->CurrentCar = index;
}

void CarUpdate::Describe(ClassInfo<CarUpdate>& c) { c.Inherit<Behaviour>(); }
REGISTER_CLASS(CarUpdate);
