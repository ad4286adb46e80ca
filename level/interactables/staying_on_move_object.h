#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/drag/draggable_object.h"

class DropSpotObject;

namespace Interfaces::Interactable {

// A draggable item moved over a drop spot: reports staying on it at most once every
// `minimumTimeBetweenMoves` seconds of real time while the contact lasts.
class StayingOnMoveObject : public DraggableObject {
  ENGINE_TYPE(StayingOnMoveObject, DraggableObject)

 public:
  float minimumTimeBetweenMoves = 0;
  // Real time of the last report.
  float timeOfLastMove = 0;
  engine::Ref<DropSpotObject> currentDropSpotTrigger;

  void OnStayTriggerInteractable(InteractableCollection* trigger) override;
  // The bus's staying-on-move event with this item and the spot.
  void StayedInObject();
};

}  // namespace Interfaces::Interactable
