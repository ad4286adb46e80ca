#pragma once

#include "engine/core/event.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollBar;

// A window (the viewport, or this rectangle) onto a larger content rectangle that a pointer drag
// moves. A drag that starts on an element inside cancels that element's click. The normalized
// position is 0..1 per axis: 0 shows the content's left or bottom end, 1 its right or top end.
// Linked scroll bars follow the position and move the content when their value changes.
// Content stops where a drag leaves it (no inertia); with Clamped movement it never leaves the
// window.
class ScrollView : public Component, public UiDragHandler {
  ENGINE_TYPE(ScrollView, Component)

 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none = this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  Ref<ScrollBar> horizontalScrollbar;
  Ref<ScrollBar> verticalScrollbar;
  EventList<Vector2> onValueChanged;

  ScrollView();
  ~ScrollView() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  // Stops a drag in progress (nothing moves until the next press).
  void StopMovement() { dragging_ = false; }

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  // Pushes the position to the scroll bars (canvas updates call it).
  void UpdateScrollbars();

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform& view() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  static Vector2 NormalizedPosition(const Bounds& view, const Bounds& content);
  // Moves the content by a distance in the viewport's space.
  void MoveContent(Vector2 viewDelta);
  void SetAxis(int axis, float v);
  Vector2 ClampOffset() const;
  Vector2 ViewPoint(Vector2 screen) const;
  void Changed();

  Vector2 pointerStart_;
  Vector2 contentStart_;
  bool dragging_ = false;
  bool updating_ = false;
  ListenerId hListener_ = 0, vListener_ = 0;
  Ref<ScrollBar> hBound_, vBound_;
};

}  // namespace engine
