#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// Records a swipe gesture (its start and whether it is under way); raises no event.
class SwipeObject : public InteractableObject {
  ENGINE_TYPE(SwipeObject, InteractableObject)

 public:
  bool startedSwipe = false;
  // The finger's scene point at the press.
  engine::Vector3 mouseStartPosition;

  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;
  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
};

}  // namespace Interfaces::Interactable
