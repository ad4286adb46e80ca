/*
 * Switches a hint hand between two sizes and between shown and hidden. SetHandScale asks the
 * tutorial control at the moment of the call and applies one of the two scale fields; nothing here
 * follows later changes, so it must be called again when the tutorial starts or ends.
 */
#include "guidance/set_hind_hand_scale_fix.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/ui/canvas_group.h"
#include "guidance/kv_tutorial_control.h"

void SetHindHandScaleFix::ResetHandScale() { transform().SetLocalScale(StandardHintScale); }

void SetHindHandScaleFix::ScaleHandForTutorial() { transform().SetLocalScale(TutorialHintScale); }

void SetHindHandScaleFix::SetHandScale() {
  if (KvTutorialControl::IsTutorialRunning())
    ScaleHandForTutorial();
  else
    ResetHandScale();
}

// Changes only the alpha, so the object stays active; without a canvas group it returns before
// logging.
void SetHindHandScaleFix::SetHandTransparency(bool transparent) {
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (!group) return;
  engine::Debug::Log(transparent ? "<color=magenta>HAND ALPHA SET TO 0</color>" : "<color=magenta>HAND ALPHA SET TO 1</color>");
  group->alpha = transparent ? 0.0f : 1.0f;
}

ENGINE_REGISTER_TYPE(SetHindHandScaleFix) {
  t.Field("StandardHintScale", &SetHindHandScaleFix::StandardHintScale);
  t.Field("TutorialHintScale", &SetHindHandScaleFix::TutorialHintScale);
  t.Method("ResetHandScale", &SetHindHandScaleFix::ResetHandScale);
  t.Method("ScaleHandForTutorial", &SetHindHandScaleFix::ScaleHandForTutorial);
  t.Method("SetHandScale", &SetHindHandScaleFix::SetHandScale);
  t.Method("SetHandTransparency", &SetHindHandScaleFix::SetHandTransparency);
}
