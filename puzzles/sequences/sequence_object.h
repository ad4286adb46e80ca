#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"

// One entry of an ordered-click sequence: the object that stands for it, the 0-based click
// positions at which it counts as right, and its own feedback event. KvSequence reads only the
// object; KvSequence_Extended reads all three.
struct SequenceObject {
  ENGINE_RECORD(SequenceObject)

  engine::Ref<engine::SceneObject> sequenceObject;
  std::vector<int32_t> correctPositionInSequence;
  KvEvent onCorrectClickEvent;
};
