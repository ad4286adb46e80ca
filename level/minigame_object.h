#pragma once

#include "engine/core/registry.h"
#include "level/interactable_object.h"

// The marker interactable of one minigame; its collection's name is the minigame's id and its
// `isActive` tells that the minigame is playable and not yet finished.
class MinigameObject : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(MinigameObject, Interfaces::Interactable::InteractableObject)
};
