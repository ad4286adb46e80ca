#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The camera that draws the ad boards: it drops its own audio listener and becomes the only
// overlay of the main camera.
class InGameAdCamera : public engine::Component {
  ENGINE_TYPE(InGameAdCamera, engine::Component)

 public:
  void OnEnable() override;
};
