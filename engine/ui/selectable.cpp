/*
 * Gives UI controls their shared interaction test and the two conversions between a rectangle and
 * a 0..1 fraction. PointerFraction turns a screen point into a fraction, and SpanAlong turns
 * fractions into anchors. Both flip the reversed directions the same way, so a control that reads
 * with one and draws with the other stays consistent.
 */
#include "engine/ui/selectable.h"

#include "engine/core/registration.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_ENUM(UiDirection, {"LeftToRight", UiDirection::LeftToRight}, {"RightToLeft", UiDirection::RightToLeft},
                     {"BottomToTop", UiDirection::BottomToTop}, {"TopToBottom", UiDirection::TopToBottom})

ENGINE_REGISTER_TYPE(Selectable) { t.Field("interactable", &Selectable::interactable); }

void Selectable::Awake() { RectTransform::Of(gameObject()); }

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

RectTransform& Selectable::rectTransform() const { return RectTransform::Of(gameObject()); }

float Selectable::PointerFraction(Vector2 screen, UiDirection direction) const {
  Canvas* canvas = nullptr;
  // Finds the nearest enabled canvas, starting with this object; with none, or when the point
  // cannot be projected onto it, the result is 0 whatever the direction.
  for (const Transform* t = &transform(); t && !canvas; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) canvas = c;
  if (!canvas) return 0;
  auto world = UiSystem::get().ScreenToCanvasWorld(*canvas, screen);
  if (!world) return 0;
  const RectTransform& rt = rectTransform();
  Vector3 w = *world;
  w.z = transform().position().z;
  const Vector2 local = transform().InverseTransformPoint(w).xy();
  const UiRect r = rt.rect();
  const bool vertical = direction == UiDirection::BottomToTop || direction == UiDirection::TopToBottom;
  // With a bottom edge at -50 and height 200, a local y of 100 gives 0.75, which the flip below
  // makes 0.25 for TopToBottom. An empty rectangle counts as 0 before the flip.
  float f = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0) : (r.width > 0 ? (local.x - r.x) / r.width : 0);
  f = mathf::Clamp01(f);
  if (direction == UiDirection::RightToLeft || direction == UiDirection::TopToBottom) f = 1 - f;
  return f;
}

void Selectable::SpanAlong(RectTransform& rt, UiDirection direction, float from, float to) {
  Vector2 mn = rt.anchorMin(), mx = rt.anchorMax();
  const bool reversed = direction == UiDirection::RightToLeft || direction == UiDirection::TopToBottom;
  if (reversed) {
    // Mirrors the span and swaps its ends so that the minimum stays below the maximum: 0 to 0.3
    // becomes 0.7 to 1. The other axis keeps its anchors.
    const float a = 1 - to, b = 1 - from;
    from = a;
    to = b;
  }
  if (direction == UiDirection::BottomToTop || direction == UiDirection::TopToBottom) {
    mn.y = from;
    mx.y = to;
  } else {
    mn.x = from;
    mx.x = to;
  }
  rt.SetAnchorMin(mn);
  rt.SetAnchorMax(mx);
}

}  // namespace engine
