#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "level/drag/draggable_object.h"
#include "level/drag/trigger_events.h"

namespace Interfaces::Interactable {

// A draggable that fires designer lists when it touches, or stops touching, the interactable
// named in a record.
class OnEnterExitInteractable : public DraggableObject {
  ENGINE_TYPE(OnEnterExitInteractable, DraggableObject)

 public:
  std::vector<TriggerEvent> triggerEvents;

  void OnEnterTriggerInteractable(InteractableCollection* trigger) override;
  void OnExitTriggerInteractable(InteractableCollection* trigger) override;
};

}  // namespace Interfaces::Interactable
