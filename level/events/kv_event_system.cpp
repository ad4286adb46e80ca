/*
 * Hands a list, whole or with one index, to the shared runner. When no runner can be had the call
 * does nothing, and being const it leaves the list's own fields as they were.
 */
#include "level/events/kv_event_system.h"

#include "engine/core/registration.h"
#include "level/events/kv_event_controller.h"

void KvEventSystem::InvokeEvents() const {
  if (KvEventController* runner = KvEventController::Instance()) runner->InvokeEvents(*this);
}

void KvEventSystem::InvokeEvents(int index) const {
  if (KvEventController* runner = KvEventController::Instance()) runner->InvokeEvents(*this, index);
}

ENGINE_REGISTER_TYPE(KvEventSystem) {
  t.Field("isSequence", &KvEventSystem::isSequence);
  t.Field("invokeWhileObjectIsActive", &KvEventSystem::invokeWhileObjectIsActive);
  t.Field("obj", &KvEventSystem::obj);
  t.Field("events", &KvEventSystem::events);
}
