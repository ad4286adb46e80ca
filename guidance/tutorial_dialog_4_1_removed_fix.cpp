/*
 * Registers the type; the behaviour and field come from the base.
 */
#include "guidance/tutorial_dialog_4_1_removed_fix.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(TutorialDialog_4_1_RemovedFix) {}
