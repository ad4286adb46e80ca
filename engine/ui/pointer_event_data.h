#pragma once

#include "engine/core/math.h"

namespace engine {

class SceneObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// What a UI pointer event carries. Touches report the left button.
struct PointerEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position;       // screen pixels, origin bottom left
  Vector2 delta;          // movement since the last poll
  Vector2 pressPosition;  // where the press began
  bool dragging = false;
  // Still a click when released over the pressed element (a drag clears it).
  bool eligibleForClick = false;
  SceneObject* pointerEnter = nullptr;    // the element under the pointer
  SceneObject* pointerPress = nullptr;    // the element that received the press
  SceneObject* pointerDrag = nullptr;     // the element being dragged
  SceneObject* rawPointerPress = nullptr; // the element hit at the press, before bubbling

  bool IsLeftButton() const { return button == PointerButton::Left; }
};

// Components that take part in drags (scroll views, sliders, scroll bars) implement this beside
// Component. The drag goes to the nearest one above the pressed element.
class UiDragHandler {
 public:
  virtual ~UiDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};

}  // namespace engine
