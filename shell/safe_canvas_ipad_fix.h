#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The canvas scaler matches width and height equally on tablets, the height elsewhere.
class SafeCanvasiPadFix : public engine::Component {
  ENGINE_TYPE(SafeCanvasiPadFix, engine::Component)

 public:
  void Start() override;
};
