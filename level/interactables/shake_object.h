#pragma once

#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// An object that answers the shake gesture: registered for shaking before its first frame.
class ShakeObject : public InteractableObject {
  ENGINE_TYPE(ShakeObject, InteractableObject)

 public:
  void Start() override;
  // Bound in the scene; only logs.
  void Shake();
};

}  // namespace Interfaces::Interactable
