#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Before its first frame, fits the object's 2D box collider to its UI rectangle, whatever the
// pivot.
class BoxColliderSizeRectangle : public engine::Component {
  ENGINE_TYPE(BoxColliderSizeRectangle, engine::Component)

 public:
  void Start() override;
};
