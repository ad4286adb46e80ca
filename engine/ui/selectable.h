#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

// Which way a slider or scroll bar grows.
enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Base of the UI controls: the interactable switch, combined with the canvas groups above.
class Selectable : public Component {
  ENGINE_TYPE(Selectable, Component)

 public:
  bool interactable = true;

  void Awake() override;
  // Interactable, enabled on an active object, and every canvas group above allows it.
  bool IsInteractable() const;
  RectTransform& rectTransform() const;

 protected:
  // Where a screen point lies along this control's rectangle in a direction, 0..1.
  float PointerFraction(Vector2 screen, UiDirection direction) const;
  // Sets the anchors of a child rectangle to span [from, to] along the direction's axis.
  static void SpanAlong(RectTransform& rt, UiDirection direction, float from, float to);
};

}  // namespace engine
