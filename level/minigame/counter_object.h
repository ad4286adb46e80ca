#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "level/events/event_to_invoke.h"
#include "level/minigame/counter_value_trigger.h"

// The value of a counter and what it fires on each step, at chosen values and on reaching zero.
struct CounterObject {
  ENGINE_RECORD(CounterObject)

  int startingCounterValue = 0;
  int currentCounterValue = 0;
  // The count may rise above its start, and a count at 0 re-runs its value trigger.
  bool canGoOwer = false;
  std::vector<CounterValueTrigger> OnSpecificValue;
  std::vector<EventToInvoke> OnCounterDecrese;
  std::vector<EventToInvoke> OnCounterIncrese;
  std::vector<EventToInvoke> OnCounterComplete;
  // Seconds of the global input lock when the count reaches zero; none when 0.
  float blockClickOnCounterComplete = 0;
};
