#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Moves a UI rectangle by a fixed offset on tablets.
class RectTransformPositioniPadFix : public engine::Component {
  ENGINE_TYPE(RectTransformPositioniPadFix, engine::Component)

 public:
  float positionY_iPad_offset = -180;
  float positionX_iPad_offset = 0;

  void Start() override;
};
