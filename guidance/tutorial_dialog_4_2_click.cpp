/*
 * Logs a funnel event when the registered click method is called, and does nothing when no funnel
 * instance exists.
 */
#include "guidance/tutorial_dialog_4_2_click.h"

#include "engine/core/registration.h"
#include "guidance/ftu_events_log.h"

void TutorialDialog_4_2_Click::ClickedTutorialDialog_4_2() {
  if (FTUEventsLog* funnel = FTUEventsLog::instance.get()) funnel->Log("LogT4_01_02_HintClick");
}

ENGINE_REGISTER_TYPE(TutorialDialog_4_2_Click) {
  t.Method("ClickedTutorialDialog_4_2", &TutorialDialog_4_2_Click::ClickedTutorialDialog_4_2);
}
