/*
 * Overwrites the element's whole anchored position, x included, whenever it is enabled; without a
 * main camera the screen counts as wide.
 */
#include "economy/spin_the_wheel_bck_ipad_fix.h"

#include "engine/core/registration.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

void SpinTheWheelBckiPadFix::OnEnable() {
  const engine::Camera* camera = engine::Camera::main();
  const bool narrow = camera && camera->aspect() <= 1.5f;
  engine::RectTransform::Of(gameObject()).SetAnchoredPosition(narrow ? engine::Vector2(0, -150) : engine::Vector2(0, 0));
}

ENGINE_REGISTER_TYPE(SpinTheWheelBckiPadFix) {}
