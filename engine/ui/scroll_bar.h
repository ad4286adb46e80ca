#pragma once

#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/selectable.h"

namespace engine {

// A scroll position 0..1 with a handle of `size` (a fraction of the track). Vertical bars run
// bottom to top by default, so 1 is the top. Changing the value fires onValueChanged; a linked
// scroll view moves its content.
class ScrollBar : public Selectable, public UiDragHandler {
  ENGINE_TYPE(ScrollBar, Selectable)

 public:
  UiDirection direction = UiDirection::BottomToTop;
  Ref<RectTransform> handleRect;
  float size = 0.2f;
  // Number of distinct positions; 0 or 1 = continuous.
  int numberOfSteps = 0;
  EventList<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetSize(float s);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  float Step(float v) const;
  void FollowPointer(Vector2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace engine
