#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/registry.h"

// A designer's timed event that its holder runs itself: after `delayTime` seconds (at once when
// 0) the reaction ids are announced (Normal), then `eventToTrigger` fires.
struct EventToInvoke {
  ENGINE_RECORD(EventToInvoke)

  float delayTime = 0;
  engine::EventList<> eventToTrigger;
  std::vector<std::string> reactionId;

  // The firing itself, without the wait: the reaction ids in order, then the event list.
  void Fire() const;
  // Fires at once when `delayTime` is 0, else after it, on a routine of `owner`.
  void Run(engine::Component& owner) const;
};
