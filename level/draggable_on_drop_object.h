#pragma once

#include "engine/core/registry.h"
#include "level/interactable_object.h"

namespace Interfaces::Interactable {

// Sits beside a draggable in the room and drops it on the spots it touches.
class DraggableOnDropObject : public InteractableObject {
  ENGINE_TYPE(DraggableOnDropObject, InteractableObject)

 public:
  // The level controller hides the item after each of its drops.
  bool disableOnDrop = false;
};

}  // namespace Interfaces::Interactable
