#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"

// A designer-wired list of scene events, fired on the shared runner so that its waits outlive
// the component that holds it.
struct KvEventSystem {
  ENGINE_RECORD(KvEventSystem)

  // One after another (each delay counts from the previous firing) or all at once.
  bool isSequence = false;
  // All at once: waiting events are dropped once `obj` is inactive. A sequence stops at an
  // inactive `obj` whatever this says.
  bool invokeWhileObjectIsActive = false;
  engine::Ref<engine::SceneObject> obj;
  std::vector<KvEvent> events;

  // The whole list.
  void InvokeEvents() const;
  // Only the entry at `index` (nothing outside the list).
  void InvokeEvents(int index) const;
};
