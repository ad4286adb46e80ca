#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of the visible UI elements (images, texts). A raycast target under an active canvas can
// receive pointer events.
class Graphic : public Component {
  ENGINE_TYPE(Graphic, Component)

 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void Awake() override;

  RectTransform& rectTransform() const;
  // The nearest enabled canvas above (or on) this object; null outside any canvas.
  Canvas* canvas() const;
  // Colour alpha times the canvas groups' alpha.
  float visibleAlpha() const;
  // Whether a screen point falls on this element (its rectangle by default).
  virtual bool ContainsScreenPoint(Vector2 screen) const;
};

}  // namespace engine
