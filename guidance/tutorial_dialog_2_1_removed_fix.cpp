/*
 * When its bubble is enabled, it activates the replacement object, if one is set, then switches
 * its own object off.
 */
#include "guidance/tutorial_dialog_2_1_removed_fix.h"

#include "engine/core/registration.h"

void TutorialDialog_2_1_RemovedFix::OnEnable() {
  if (game_object_to_skip_to) game_object_to_skip_to->SetActive(true);
  gameObject().SetActive(false);
}

ENGINE_REGISTER_TYPE(TutorialDialog_2_1_RemovedFix) {
  t.Field("game_object_to_skip_to", &TutorialDialog_2_1_RemovedFix::game_object_to_skip_to);
}
