#pragma once

#include "engine/core/registry.h"
#include "level/interactables/clickable_object.h"

namespace Interfaces::Interactable {

// The plain clickable: a tap raises the clicked event. The exit-button bridge and puzzles tap it
// through InteractableClicked.
class ClickEventObject : public ClickableObject {
  ENGINE_TYPE(ClickEventObject, ClickableObject)
};

}  // namespace Interfaces::Interactable
