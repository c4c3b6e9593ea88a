/*
 * Registers the car flag and the exit button by name.
 */
#include "character/car_buttons.h"

void CarButtons::Describe(ClassInfo<CarButtons>& c) {
  c.Inherit<Behaviour>().Field("CarFlag", &CarButtons::CarFlag).Field("CarOut", &CarButtons::CarOut);
}
REGISTER_CLASS(CarButtons);
