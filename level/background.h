/*
 * A separate type over InteractableObject that adds no state or behaviour.
 */
#pragma once

#include "engine/core/registry.h"
#include "level/interactable_object.h"

// The room background interactable.
class Background : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(Background, Interfaces::Interactable::InteractableObject)
};
