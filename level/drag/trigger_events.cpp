/*
 * Registers the fields of three records that pair an interactable name with an enter list and an
 * exit list.
 */
#include "level/drag/trigger_events.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Interactable::TriggerEvents) {
  t.Field("interactableName", &TriggerEvents::interactableName);
  t.Field("onTriggerEnter", &TriggerEvents::onTriggerEnter);
  t.Field("onTriggerExit", &TriggerEvents::onTriggerExit);
}

ENGINE_REGISTER_TYPE(Interfaces::Interactable::TriggerEvent) {
  t.Field("interactableName", &TriggerEvent::interactableName);
  t.Field("onEnterTrigger", &TriggerEvent::onEnterTrigger);
  t.Field("onExitTrigger", &TriggerEvent::onExitTrigger);
}

// The record of the global namespace, a separate type from the one above. FireTriggerEvents
// accepts both because their members have the same names.
ENGINE_REGISTER_TYPE(TriggerEvents) {
  t.Field("interactableName", &TriggerEvents::interactableName);
  t.Field("onTriggerEnter", &TriggerEvents::onTriggerEnter);
  t.Field("onTriggerExit", &TriggerEvents::onTriggerExit);
}
