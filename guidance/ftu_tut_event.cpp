/*
 * Writes its fixed line straight to the debug log, bypassing FTUEventsLog's step order and done
 * marks.
 */
#include "guidance/ftu_tut_event.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"

void FTUTutEvent::OnEnable() { engine::Debug::Log("<color=yellow>details_Office_19_6 001_tut_1_imp</color>"); }

ENGINE_REGISTER_TYPE(FTUTutEvent) {}
