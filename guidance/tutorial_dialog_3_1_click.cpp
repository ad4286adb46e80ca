/*
 * Offers a click handler, registered by name, that logs one funnel event; without a funnel
 * instance the click does nothing.
 */
#include "guidance/tutorial_dialog_3_1_click.h"

#include "engine/core/registration.h"
#include "guidance/ftu_events_log.h"

void TutorialDialog_3_1_Click::ClickedTutorialDialog_3_1() {
  if (FTUEventsLog* funnel = FTUEventsLog::instance.get()) funnel->Log("LogT3_01_02_PickUpCrowbarClick");
}

ENGINE_REGISTER_TYPE(TutorialDialog_3_1_Click) {
  t.Method("ClickedTutorialDialog_3_1", &TutorialDialog_3_1_Click::ClickedTutorialDialog_3_1);
}
