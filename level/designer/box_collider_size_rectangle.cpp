/*
 * Copies the UI rectangle's size to the box collider once at Start and shifts the box onto the
 * rectangle's centre. If either component is absent, nothing changes.
 */
#include "level/designer/box_collider_size_rectangle.h"

#include "engine/core/registration.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/rect_transform.h"

void BoxColliderSizeRectangle::Start() {
  auto* box = GetComponent<engine::BoxCollider2D>();
  const auto* rect = GetComponent<engine::RectTransform>();
  if (!box || !rect) return;
  const engine::UiRect r = rect->rect();
  const engine::Vector2 pivot = rect->pivot();
  box->SetSize({r.width, r.height});
  // A centred pivot gives no shift; pivot x 0 with width 100 gives +50, from the left edge to the
  // middle.
  box->SetOffset({-(pivot.x - 0.5f) * r.width, -(pivot.y - 0.5f) * r.height});
}

ENGINE_REGISTER_TYPE(BoxColliderSizeRectangle) {}
