/*
 * On enabling, looks up the dialog on the target object and ends its bubbles as "thirdTutorial";
 * without a dialog it does nothing.
 */
#include "guidance/tutorial_dialog_3_2_removed_fix.h"

#include "engine/core/registration.h"
#include "guidance/kv_tutorial_dialog.h"

void TutorialDialog_3_2_RemovedFix::OnEnable() {
  if (KvTutorialDialog* dialog = KvTutorialDialog::On(game_object_to_end_events_to.get()))
    dialog->EndBubbles(2, "thirdTutorial");
}

ENGINE_REGISTER_TYPE(TutorialDialog_3_2_RemovedFix) {
  t.Field("game_object_to_end_events_to", &TutorialDialog_3_2_RemovedFix::game_object_to_end_events_to);
}
