/*
 * Zeroes only the local x on enabling; y and z keep their values.
 */
#include "presentation/reset_position_on_enable.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

void ResetPositionOnEnable::OnEnable() {
  engine::Vector3 p = transform().localPosition();
  p.x = 0;
  transform().SetLocalPosition(p);
}

ENGINE_REGISTER_TYPE(ResetPositionOnEnable) {}
