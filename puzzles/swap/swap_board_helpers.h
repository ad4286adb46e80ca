#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"

// What several swap boards share.
class SwapBoardHelpers {
 public:
  // Raises (or lowers, by a negative amount) the sorting order of every sprite in the object's
  // tree, switched-off ones included.
  static void AddLayerOrder(engine::SceneObject* o, int by);
  // Starts every event as a timed routine of `owner` (no object watched), so that a pending one
  // is dropped when the owner's object is switched off.
  static void StartEvents(engine::Component& owner, const std::vector<KvEvent>& events);
};
