#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

// The hint hand points at the object's position plus this offset (world units, z 0).
class InteractablePivotOffset : public engine::Component {
  ENGINE_TYPE(InteractablePivotOffset, engine::Component)

 public:
  engine::Vector2 pivotOffset;
};
