#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Marks the first tutorial level being shown: one funnel line each time it is enabled.
class FTUTutEvent : public engine::Component {
  ENGINE_TYPE(FTUTutEvent, engine::Component)

 public:
  void OnEnable() override;
};
