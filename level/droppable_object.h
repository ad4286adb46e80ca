#pragma once

#include "engine/core/registry.h"
#include "level/draggable_object.h"

namespace Interfaces::Interactable {

// A draggable that is dropped on drop spots; an item of the asset bar.
class DroppableObject : public DraggableObject {
  ENGINE_TYPE(DroppableObject, DraggableObject)

 public:
  // Good drops the item allows before it leaves the bar; negative for no limit.
  int amount = 1;
};

}  // namespace Interfaces::Interactable
