#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Puts its object's local x back to 0 whenever it is enabled.
class ResetPositionOnEnable : public engine::Component {
  ENGINE_TYPE(ResetPositionOnEnable, engine::Component)

 public:
  void OnEnable() override;
};
