#pragma once

#include "engine/core/registry.h"
#include "level/interactables/clickable_object.h"

namespace Interfaces::Interactable {

// A clickable that sits beside a drop spot; its tap is logged, then handled as any clickable's.
class DropSpotClickableObject : public ClickableObject {
  ENGINE_TYPE(DropSpotClickableObject, ClickableObject)

 public:
  void InteractableClicked() override;
};

}  // namespace Interfaces::Interactable
