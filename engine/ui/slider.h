#pragma once

#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/selectable.h"

namespace engine {

// A value between a minimum and a maximum that a press or drag along the rectangle sets.
// Changing the value fires onValueChanged with the new value.
class Slider : public Selectable, public UiDragHandler {
  ENGINE_TYPE(Slider, Selectable)

 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiDirection direction = UiDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  EventList<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace engine
