/*
 * Merges key bindings, on-screen pedals and gamepad axes into one set of driving values, worked
 * out afresh on each call. A held key or pedal gives full throttle or brake and skips the gamepad,
 * steering adds its sources together, and the handbrake takes no gamepad input.
 */
#include "platform/kits/car_controls.h"

#include <algorithm>

#include "platform/input_system.h"

namespace {
// Hold can press a pedal that is disabled, so being held is not enough: the pedal must be active
// and enabled too.
bool Down(const Ref<CarPedal>& pedal) { return pedal && pedal->Held() && pedal->IsActiveAndEnabled(); }

float Pad(std::string_view axis) {
  InputSystem* input = Runtime::Get().GetSystem<InputSystem>();
  return input ? input->Stick(axis) : 0.0f;
}
}  // namespace

void CarPedal::OnPointerDown(const PointerEvent&) { held_ = true; }
void CarPedal::OnPointerUp(const PointerEvent&) { held_ = false; }

void CarPedal::Describe(ClassInfo<CarPedal>& c) { c.Inherit<Behaviour>().Op("Hold", &CarPedal::Hold); }
REGISTER_CLASS(CarPedal);

bool CarControls::Key(std::string_view action) const {
  PlayerControls* input = controls ? controls.Get() : PlayerControls::Current();
  return input && input->Held(action);
}

float CarControls::Throttle() const {
  if (Key("throttle") || Down(throttlePedal)) return 1;
  return Clamp01(Pad("ThrottleTrigger"));
}

float CarControls::Brake() const {
  if (Key("brake") || Down(brakePedal)) return 1;
  return Clamp01(Pad("BrakeTrigger"));
}

float CarControls::Steer() const {
  // Opposite directions cancel out, and the stick adds to the keys: right held with the stick at
  // -0.4 gives 0.6.
  float keys = float(Key("right") || Down(rightPedal)) - float(Key("left") || Down(leftPedal));
  return Clamp(keys + Pad("Horizontal"), -1.0f, 1.0f);
}

bool CarControls::Handbrake() const { return Key("handbrake") || Down(handbrakePedal); }

CarControls* CarControls::Current() { return Runtime::Get().FindObjectOfType<CarControls>(); }

void CarControls::Describe(ClassInfo<CarControls>& c) {
  c.Inherit<Behaviour>()
      .Field("controls", &CarControls::controls)
      .Field("throttlePedal", &CarControls::throttlePedal)
      .Field("brakePedal", &CarControls::brakePedal)
      .Field("leftPedal", &CarControls::leftPedal)
      .Field("rightPedal", &CarControls::rightPedal)
      .Field("handbrakePedal", &CarControls::handbrakePedal);
}
REGISTER_CLASS(CarControls);
