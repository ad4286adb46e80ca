#include "guidance/set_hind_hand_scale_fix.h"

#include "engine/core/registration.h"
#include "guidance/kv_tutorial_control.h"

void SetHindHandScaleFix::ResetHandScale() { transform().SetLocalScale(StandardHintScale); }

void SetHindHandScaleFix::ScaleHandForTutorial() { transform().SetLocalScale(TutorialHintScale); }

void SetHindHandScaleFix::SetHandScale() {
  const KvTutorialControl* tutorial = KvTutorialControl::instance.get();
  if (tutorial && tutorial->IsTutorialActiveOnLevel())
    ScaleHandForTutorial();
  else
    ResetHandScale();
}

ENGINE_REGISTER_TYPE(SetHindHandScaleFix) {
  t.Field("StandardHintScale", &SetHindHandScaleFix::StandardHintScale);
  t.Field("TutorialHintScale", &SetHindHandScaleFix::TutorialHintScale);
  t.Method("ResetHandScale", &SetHindHandScaleFix::ResetHandScale);
  t.Method("ScaleHandForTutorial", &SetHindHandScaleFix::ScaleHandForTutorial);
  t.Method("SetHandScale", &SetHindHandScaleFix::SetHandScale);
}
