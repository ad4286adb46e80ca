#pragma once

#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// Marks a target of TargetShootingObject.
class TargetSpotObject : public InteractableObject {
  ENGINE_TYPE(TargetSpotObject, InteractableObject)
};

}  // namespace Interfaces::Interactable
