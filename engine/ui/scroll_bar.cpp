/*
 * Turns presses, drags and direct sets into a stepped 0..1 position and places the handle to
 * match. A new value goes through Step before it is stored, then the handle's anchors are moved.
 * SetValue alone notifies listeners, and only when the stepped value differs from the stored one.
 */
#include "engine/ui/scroll_bar.h"

#include <cmath>

#include "engine/core/registration.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_TYPE(ScrollBar) {
  t.Field("direction", &ScrollBar::direction);
  t.Field("handleRect", &ScrollBar::handleRect);
  t.Field("size", &ScrollBar::size);
  t.Field("numberOfSteps", &ScrollBar::numberOfSteps);
  t.Field("onValueChanged", &ScrollBar::onValueChanged);
  t.Property("value", &ScrollBar::value, &ScrollBar::SetValue);
  t.Method("SetValueWithoutNotify", &ScrollBar::SetValueWithoutNotify);
}

float ScrollBar::Step(float v) const {
  v = mathf::Clamp01(v);
  // Snaps to evenly spaced positions that include both ends: with 5 steps, 0.3 becomes round(1.2)
  // / 4 = 0.25.
  if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
  return v;
}

void ScrollBar::SetValue(float v) {
  v = Step(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void ScrollBar::SetValueWithoutNotify(float v) {
  value_ = Step(v);
  UpdateVisuals();
}

void ScrollBar::SetSize(float s) {
  size = mathf::Clamp01(s);
  UpdateVisuals();
}

void ScrollBar::FollowPointer(Vector2 screen) {
  const float f = PointerFraction(screen, direction);
  // The handle centres on the pointer, so the value covers only the track it leaves free: size 0.2
  // with the pointer at 0.3 gives (0.3 - 0.1) / 0.8 = 0.25. A handle that fills the track gives 0.
  const float free = 1 - size;
  SetValue(free <= 0 ? 0 : (f - size * 0.5f) / free);
}

void ScrollBar::OnPointerDown(const PointerEventData& e) {
  if (e.IsLeftButton() && IsInteractable()) FollowPointer(e.position);
}

void ScrollBar::OnDrag(const PointerEventData& e) {
  if (e.IsLeftButton() && IsInteractable()) FollowPointer(e.position);
}

void ScrollBar::UpdateVisuals() {
  if (RectTransform* h = handleRect.get()) {
    const float from = value_ * (1 - size);
    SpanAlong(*h, direction, from, from + size);
  }
}

}  // namespace engine
