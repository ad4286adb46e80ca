#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// Turned by the finger about its own position, keeping the angle at which it was grabbed.
class SimpleRotatableObject : public InteractableObject {
  ENGINE_TYPE(SimpleRotatableObject, InteractableObject)

 public:
  // The object's screen position at the press.
  engine::Vector3 myPosition;
  // Degrees between the object's right axis and the finger at the press.
  float angleOffset = 0;

  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;

 protected:
  // The pointer's direction from the object on the screen, degrees.
  float PointerAngle() const;
};

}  // namespace Interfaces::Interactable
