/*
 * Registers the base interactive object's settings by name, with SetAvailability as an operation.
 * The default hooks live in the header, where starting a use clears isAvailable and ending or
 * interrupting it sets it again.
 */
#include "character/interactive_object.h"

void InteractiveObject::Describe(ClassInfo<InteractiveObject>& c) {
  c.Inherit<Behaviour>()
      .Field("interactionStartCollider", &InteractiveObject::interactionStartCollider)
      .Field("animatorTriggerStart", &InteractiveObject::animatorTriggerStart)
      .Field("description", &InteractiveObject::description)
      .Field("GUIPosition", &InteractiveObject::GUIPosition)
      .Field("isInterruptable", &InteractiveObject::isInterruptable)
      .Field("isPickable", &InteractiveObject::isPickable)
      .Field("isAvailable", &InteractiveObject::isAvailable)
      .Op("SetAvailability", &InteractiveObject::SetAvailability);
}
REGISTER_CLASS(InteractiveObject);
