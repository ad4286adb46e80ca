/*
 * Registers each field of a counter under its own name, so the registry can reach it. The strings
 * repeat the members' spelling, canGoOwer and OnCounterDecrese included; renaming a member does
 * not rename its string.
 */
#include "level/minigame/counter_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(CounterObject) {
  t.Field("startingCounterValue", &CounterObject::startingCounterValue);
  t.Field("currentCounterValue", &CounterObject::currentCounterValue);
  t.Field("canGoOwer", &CounterObject::canGoOwer);
  t.Field("OnSpecificValue", &CounterObject::OnSpecificValue);
  t.Field("OnCounterDecrese", &CounterObject::OnCounterDecrese);
  t.Field("OnCounterIncrese", &CounterObject::OnCounterIncrese);
  t.Field("OnCounterComplete", &CounterObject::OnCounterComplete);
  t.Field("blockClickOnCounterComplete", &CounterObject::blockClickOnCounterComplete);
}
