/*
 * Shifts the rectangle by the two offsets at start, and only when the screen counts as a tablet.
 */
#include "shell/rect_transform_position_ipad_fix.h"

#include "engine/core/registration.h"
#include "engine/ui/rect_transform.h"
#include "shell/tablet_layout.h"

void RectTransformPositioniPadFix::Start() {
  if (!IsTabletScreen()) return;
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  // Relative to the current position: with the default offsets, (10, 50) becomes (10, -130).
  rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2{positionX_iPad_offset, positionY_iPad_offset});
}

ENGINE_REGISTER_TYPE(RectTransformPositioniPadFix) {
  t.Field("positionY_iPad_offset", &RectTransformPositioniPadFix::positionY_iPad_offset);
  t.Field("positionX_iPad_offset", &RectTransformPositioniPadFix::positionX_iPad_offset);
}
