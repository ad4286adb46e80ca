#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/drag/draggable_object.h"
#include "level/drag/trigger_events.h"

namespace Interfaces::Interactable {

class InteractableCollection;

// An item dragged out of the asset bar: it collects the drop spots it overlaps and, at its
// release, drops on the first good one in order of entry; a release on nothing good deselects
// the bar's item. Either way the room object is hidden again.
class DroppableObject : public DraggableObject {
  ENGINE_TYPE(DroppableObject, DraggableObject)

 public:
  // Good drops before the item leaves the bar; negative for no limit (the bar counts it down).
  int amount = 1;
  bool useEnterExitEvents = false;
  // The collections overlapped now, in order of entry.
  std::vector<engine::Ref<InteractableCollection>> colliders;
  std::vector<TriggerEvents> triggerEvents;

  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
  void OnEnterTriggerInteractable(InteractableCollection* trigger) override;
  void OnExitTriggerInteractable(InteractableCollection* trigger) override;
  // With `useEnterExitEvents`: the enter or exit lists of the records named `interactableName`.
  void CheckTrigger(const std::string& interactableName, bool enter);
};

}  // namespace Interfaces::Interactable
