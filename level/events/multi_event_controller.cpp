/*
 * Publishes itself on Awake and passes each name on to the list's listeners; what happens to the
 * name is up to them.
 */
#include "level/events/multi_event_controller.h"

#include "engine/core/registration.h"

void MultiEventController::Awake() { instance = this; }

void MultiEventController::InvokeMultiEvent(const std::string& objName) { multiEvent.Invoke(objName); }

ENGINE_REGISTER_TYPE(MultiEventController) {
  t.Field("multiEvent", &MultiEventController::multiEvent);
  t.Method("InvokeMultiEvent", &MultiEventController::InvokeMultiEvent);
}
