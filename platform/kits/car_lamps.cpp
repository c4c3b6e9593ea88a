#include "platform/kits/car_lamps.h"

// Dark from creation, so a parked car never shows a lit frame; a driver added on the same frame
// lights them from its own start, after this.
void CarLamps::OnCreate() { SetLit(false); }

void CarLamps::SetLit(bool on) {
  lit_ = on;
  const MaterialAsset& wanted = on ? litMaterial : darkMaterial;
  if (glow && !wanted.Empty()) glow->SetMaterial(wanted);
}

void CarLamps::Describe(ClassInfo<CarLamps>& c) {
  c.Inherit<Behaviour>()
      .Field("glow", &CarLamps::glow)
      .Field("litMaterial", &CarLamps::litMaterial)
      .Field("darkMaterial", &CarLamps::darkMaterial)
      .Op("SetLit", &CarLamps::SetLit);
}
REGISTER_CLASS(CarLamps);
