/*
 * Enabling the bubble logs a line, then ends the bubbles of the dialog found on the target object;
 * without a dialog there, nothing is ended.
 */
#include "guidance/tutorial_dialog_2_2_removed_fix.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "guidance/kv_tutorial_dialog.h"

void TutorialDialog_2_2_RemovedFix::OnEnable() {
  engine::Debug::Log("TUTORIAL DIALOG 2_2 REMOVED");
  if (KvTutorialDialog* dialog = KvTutorialDialog::On(game_object_to_end_events_to.get()))
    dialog->EndBubbles(1, "secondTutorial");
}

ENGINE_REGISTER_TYPE(TutorialDialog_2_2_RemovedFix) {
  t.Field("game_object_to_end_events_to", &TutorialDialog_2_2_RemovedFix::game_object_to_end_events_to);
}
