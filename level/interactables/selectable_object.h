#pragma once

#include "engine/core/registry.h"
#include "level/interactables/clickable_object.h"

namespace Interfaces::Interactable {

// A room object that a tap selects and the next tap deselects; it raises no clicked event.
class SelectableObject : public ClickableObject {
  ENGINE_TYPE(SelectableObject, ClickableObject)

 public:
  // Lives as long as the object; the level does not reset it.
  bool selected = false;

  // Flips `selected` and raises the bus's selected or deselected event.
  void InteractableClicked() override;
};

}  // namespace Interfaces::Interactable
