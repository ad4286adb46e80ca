/*
 * Sets the hand's scale on each enabling, 3 during a tutorial and otherwise 1.5, leaving z at 1.
 */
#include "guidance/set_zoom_hint_hand_scale_fix.h"

#include "engine/core/registration.h"
#include "guidance/kv_tutorial_control.h"

void SetZoomHintHandScaleFix::OnEnable() {
  transform().SetLocalScale(KvTutorialControl::IsTutorialRunning() ? engine::Vector3{3, 3, 1} : engine::Vector3{1.5f, 1.5f, 1});
}

ENGINE_REGISTER_TYPE(SetZoomHintHandScaleFix) {}
