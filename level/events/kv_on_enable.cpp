/*
 * Turns the enable callback into a list run whose waits belong to the shared runner.
 */
#include "level/events/kv_on_enable.h"

#include "engine/core/registration.h"

void KvOnEnable::OnEnable() { onEnableEvent.InvokeEvents(); }

ENGINE_REGISTER_TYPE(KvOnEnable) { t.Field("onEnableEvent", &KvOnEnable::onEnableEvent); }
