#pragma once

#include "engine/core/event_list.h"
#include "level/events/kv_event_system.h"

// What the light boards ask of their authored event lists.
struct LightEvents {
  // The list has something to fire: a wired call or a listener.
  static bool HasEvents(const engine::EventList<>& list) {
    return list.GetPersistentEventCount() > 0 || list.listenerCount() > 0;
  }
  // The hook has entries.
  static bool HasEvents(const KvEventSystem& hook) { return !hook.events.empty(); }
};
