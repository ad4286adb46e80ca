#pragma once

#include "engine/core/registry.h"
#include "level/interactable_object.h"

// Base of the interactables that turn a tap into the clicked event.
class ClickableObject : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(ClickableObject, Interfaces::Interactable::InteractableObject)
};
