#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "level/events/event_to_invoke.h"

// What a counter does when it reaches `value`: lock input for a while, then run its events.
struct CounterValueTrigger {
  ENGINE_RECORD(CounterValueTrigger)

  int value = 0;
  // Seconds of the global input lock; none when 0.
  float disableInputForTime = 0;
  std::vector<EventToInvoke> eventToInvoke;
};
