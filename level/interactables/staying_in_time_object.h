#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/drag/draggable_object.h"

class DropSpotObject;

namespace Interfaces::Interactable {

// A draggable item held over a drop spot: reports staying in it at entry and then every
// `repeatTime` seconds until it leaves the spot or is released.
class StayingInTimeObject : public DraggableObject {
  ENGINE_TYPE(StayingInTimeObject, DraggableObject)

 public:
  // Seconds of game time between reports; above 0.
  float repeatTime = 1;
  engine::Ref<DropSpotObject> currentDropSpotTrigger;

  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
  void OnEnterTriggerInteractable(InteractableCollection* trigger) override;
  void OnExitTriggerInteractable(InteractableCollection* trigger) override;
  // The bus's staying-in-time event with this item and the spot.
  void StayedInObject();
};

}  // namespace Interfaces::Interactable
