#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Sets the scale factor of the screen-space canvas on its object at every canvas update.
// ScaleWithScreenSize blends the width and height ratios to the reference resolution
// logarithmically by `matchWidthOrHeight` (0 = width, 1 = height).
class CanvasScaler : public Component {
  ENGINE_TYPE(CanvasScaler, Component)

 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;

  // The factor for a screen of this size.
  float ComputeScaleFactor(Vector2 screen) const;
};

}  // namespace engine
