#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/registry.h"
#include "level/events/kv_event_system.h"

// Relays for animation events: animator bools, designer lists by index or all of them, and the
// default clip of the object's legacy animation.
class KvAnimationEditor : public engine::Component {
  ENGINE_TYPE(KvAnimationEditor, engine::Component)

 public:
  std::vector<engine::EventList<>> events;
  KvEventSystem eventSystem;

  void SetAnimatorBoolTrue(const std::string& name);
  void SetAnimatorBoolFalse(const std::string& name);
  // Entry `eventIndex` of `eventSystem`, then `events[eventIndex]` when there is one. An index
  // in neither list is ignored with an error.
  void InvokeEvent(int eventIndex);
  // Every list of `events` in order, then all of `eventSystem`.
  void InvokeAll();
  void TriggerAll();
  void PlayAnimation();
};
