/*
 * Keeps a number within a range and shows it through a fill and a handle. Pointer input arrives as
 * a 0..1 fraction, is mapped to the range and then takes the same path as a direct set: Clamp,
 * store, redraw, notify. The visuals are drawn from the stored value, so they show any rounding.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/registration.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_TYPE(Slider) {
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("direction", &Slider::direction);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Property("value", &Slider::value, &Slider::SetValue);
  t.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

float Slider::Clamp(float v) const {
  // Sorting the ends lets a slider run from a larger minValue to a smaller maxValue.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range has no length to divide by, so it reads as 0.
  return maxValue == minValue ? 0 : mathf::InverseLerp(minValue, maxValue, value_);
}

// With a range of 10 to 20, 0.25 maps to 12.5, which wholeNumbers turns into 13.
void Slider::SetNormalizedValue(float v) { SetValue(mathf::Lerp(minValue, maxValue, v)); }

void Slider::OnPointerDown(const PointerEventData& e) {
  if (e.IsLeftButton() && IsInteractable()) SetNormalizedValue(PointerFraction(e.position, direction));
}

void Slider::OnDrag(const PointerEventData& e) {
  if (e.IsLeftButton() && IsInteractable()) SetNormalizedValue(PointerFraction(e.position, direction));
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (RectTransform* f = fillRect.get()) SpanAlong(*f, direction, 0, n);
  // Both anchors meet at the value, so the handle marks a point while the fill spans from the
  // start.
  if (RectTransform* h = handleRect.get()) SpanAlong(*h, direction, n, n);
}

}  // namespace engine
