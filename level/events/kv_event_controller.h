#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "level/events/kv_event.h"
#include "level/events/kv_event_system.h"

// The long-lived runner of scene events: every event list runs as routines of this component,
// on its own object "Event_Controller" under "Assets".
class KvEventController : public engine::Component {
  ENGINE_TYPE(KvEventController, engine::Component)

 public:
  static constexpr const char* kObjectName = "Event_Controller";
  static constexpr const char* kParentName = "Assets";

  static inline engine::Ref<KvEventController> instance;

  // The runner, created when none exists (never made, or destroyed).
  static KvEventController* Instance();
  // A new runner object under the active "Assets" object (at the scene root when there is none).
  static KvEventController* CreateEventController();

  void OnDestroy() override;

  // Every event at once, none watching an object.
  void InvokeEvents(const std::vector<KvEvent>& events);
  // The sequence run or the all-at-once run, as the list says.
  void InvokeEvents(const KvEventSystem& eventSystem);
  // The entry at `index` alone; an index outside the list starts nothing.
  void InvokeEvents(const KvEventSystem& eventSystem, int index);

  // The sequence: each event waits its delay after the previous one fired; stops when the list's
  // object is inactive.
  engine::Routine SequenceEventsCo(KvEventSystem eventSystem);

 private:
  engine::SceneObject* WatchedObject(const KvEventSystem& eventSystem) const;
};
