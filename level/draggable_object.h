#pragma once

#include "engine/core/registry.h"
#include "level/interactable_object.h"

namespace Interfaces::Interactable {

// An interactable that the finger drags around the room.
class DraggableObject : public InteractableObject {
  ENGINE_TYPE(DraggableObject, InteractableObject)
};

}  // namespace Interfaces::Interactable
