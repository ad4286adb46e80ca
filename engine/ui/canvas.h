#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a UI tree. A screen-space canvas covers the screen: its rectangle is the screen
// size divided by the scale factor and world space under it is screen pixels; it draws above
// every world-space canvas. A world-space canvas is placed in the scene like any object and
// sorts by its sorting layer and order. A canvas inside another one follows its root unless it
// overrides the sorting.
class Canvas : public Component {
  ENGINE_TYPE(Canvas, Component)

 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool overrideSorting = false;
  // Screen pixels per canvas unit (screen-space canvases; a canvas scaler sets it).
  float scaleFactor = 1;

  Canvas();
  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;

  // No enabled canvas above this one.
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // The canvas whose sorting applies to this one (itself when root or overriding).
  Canvas& sortingCanvas();
  RectTransform& rectTransform() const;

  // Lays out every canvas at once (otherwise done at the end of each frame).
  static void ForceUpdateCanvases();
};

}  // namespace engine
