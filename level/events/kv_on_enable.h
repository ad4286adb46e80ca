#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "level/events/kv_event_system.h"

// Runs its scene events whenever its object is enabled.
class KvOnEnable : public engine::Component {
  ENGINE_TYPE(KvOnEnable, engine::Component)

 public:
  KvEventSystem onEnableEvent;

  void OnEnable() override;
};
