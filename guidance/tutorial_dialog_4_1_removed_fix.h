#pragma once

#include "engine/core/registry.h"
#include "guidance/tutorial_dialog_2_1_removed_fix.h"

// The same skip on a bubble of the fourth tutorial.
class TutorialDialog_4_1_RemovedFix : public TutorialDialog_2_1_RemovedFix {
  ENGINE_TYPE(TutorialDialog_4_1_RemovedFix, TutorialDialog_2_1_RemovedFix)
};
