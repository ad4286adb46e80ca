#pragma once

#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

// The built-in code lock of the rooms.
class Keypad : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(Keypad, Interfaces::Interactable::InteractableObject)
};
