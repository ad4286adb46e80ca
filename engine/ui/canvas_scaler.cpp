/*
 * Works out the screen pixels per canvas unit for a given screen size. The constant mode returns
 * the set factor, while the other takes the screen's ratio to the reference resolution on each
 * axis and picks or blends the two. Factors or sizes that are not positive give 1.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_ENUM(CanvasScaler::ScaleMode, {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                     {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize})
ENGINE_REGISTER_ENUM(CanvasScaler::ScreenMatchMode,
                     {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                     {"Expand", CanvasScaler::ScreenMatchMode::Expand}, {"Shrink", CanvasScaler::ScreenMatchMode::Shrink})

ENGINE_REGISTER_TYPE(CanvasScaler) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.Field("scaleFactor", &CanvasScaler::scaleFactor);
  t.Field("referenceResolution", &CanvasScaler::referenceResolution);
  t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
  t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // Keeps zero out of the divisions and the logarithms below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float rw = screen.x / referenceResolution.x;
  const float rh = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // A 1600x900 screen against 800x600 has ratios 2 and 1.5. Taking 1.5 leaves a canvas of
      // about 1067x600, never smaller than the reference.
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      // The same screen gives 2 and a canvas of 800x450, never larger than the reference.
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float m = mathf::Clamp01(matchWidthOrHeight);
  // Logarithms make doubling and halving cancel out: ratios 2 and 0.5 at m = 0.5 give 1, where a
  // plain average would give 1.25.
  return std::pow(2.0f, std::log2(rw) * (1 - m) + std::log2(rh) * m);
}

}  // namespace engine
