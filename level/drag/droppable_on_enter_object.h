#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/drag/draggable_object.h"

class DropSpotObject;

namespace Interfaces::Interactable {

// A draggable that drops on every drop spot it touches, at the touch, without asking whether the
// drop is good.
class DroppableOnEnterObject : public DraggableObject {
  ENGINE_TYPE(DroppableOnEnterObject, DraggableObject)

 public:
  // The drop spot touched last.
  engine::Ref<DropSpotObject> currentDropSpotTrigger;

  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
  void OnEnterTriggerInteractable(InteractableCollection* trigger) override;
  void OnExitTriggerInteractable(InteractableCollection* trigger) override;
  // The dropped-on event with this object and `currentDropSpotTrigger`.
  void ObjectDropped();
};

}  // namespace Interfaces::Interactable
