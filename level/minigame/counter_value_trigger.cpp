/*
 * Registers by name the three fields of the record that CounterObject holds in OnSpecificValue.
 */
#include "level/minigame/counter_value_trigger.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(CounterValueTrigger) {
  t.Field("value", &CounterValueTrigger::value);
  t.Field("disableInputForTime", &CounterValueTrigger::disableInputForTime);
  t.Field("eventToInvoke", &CounterValueTrigger::eventToInvoke);
}
