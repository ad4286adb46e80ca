#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "level/events/kv_event_system.h"

// Runs one of its actions picked at random; without repeats allowed never the same one twice in a
// row.
class KvRandomAction : public engine::Component {
  ENGINE_TYPE(KvRandomAction, engine::Component)

 public:
  bool AllowSameConsecutiveRandomValues = false;
  std::vector<KvEventSystem> actions;
  // The last action taken when repeats are not allowed.
  int oldVal = -1;
  int randomNum = -1;

  void RandomAction();
};
