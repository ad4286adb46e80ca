#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Marks the canvas of the ad boards; no behaviour of its own.
class InGameAdsCanvasFix : public engine::Component {
  ENGINE_TYPE(InGameAdsCanvasFix, engine::Component)
};
