/*
 * Connects a visible element to its surroundings: its rectangle, the canvas it belongs to and the
 * groups that fade it. A hit test takes the screen point through the canvas into world space and
 * then checks the rectangle.
 */
#include "engine/ui/graphic.h"

#include "engine/core/registration.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_TYPE(Graphic) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
  // The walk starts at the element's own object, so a canvas there is found first.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

float Graphic::visibleAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(gameObject()); }

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
  const Canvas* c = canvas();
  if (!c) return false;
  auto world = UiSystem::get().ScreenToCanvasWorld(*c, screen);
  // The conversion may yield no point, which counts as a miss.
  return world && rectTransform().ContainsWorldPoint(*world);
}

}  // namespace engine
