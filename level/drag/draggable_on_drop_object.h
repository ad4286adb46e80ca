#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"
#include "level/drag/trigger_events.h"

namespace Interfaces::Interactable {

// Sits beside a draggable in the room and drops it on the spots it touches: at the release on the
// first good one in order of entry, or with `invokeOnEnter` at the touch itself.
class DraggableOnDropObject : public InteractableObject {
  ENGINE_TYPE(DraggableOnDropObject, InteractableObject)

 public:
  // The collections overlapped now, in order of entry (none with `invokeOnEnter`).
  std::vector<engine::Ref<InteractableCollection>> colliders;
  std::vector<TriggerEvents> triggerEvents;
  // The level controller hides the item after each of its drops.
  bool disableOnDrop = false;
  // The drop happens on contact instead of at the release.
  bool invokeOnEnter = false;
  bool useEnterExitEvents = false;

  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
  void OnEnterTriggerInteractable(InteractableCollection* trigger) override;
  void OnExitTriggerInteractable(InteractableCollection* trigger) override;
  void OnDisable() override;
  // With `useEnterExitEvents`: the enter or exit lists of the records named `interactableName`.
  void CheckTrigger(const std::string& interactableName, bool enter);
};

}  // namespace Interfaces::Interactable
