#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The collect dialog of the daily reward and the spin wheel.
class DailyorSpinRewardDialog : public engine::Component {
  ENGINE_TYPE(DailyorSpinRewardDialog, engine::Component)

 public:
  // True while the dialog is open; dialogs under it leave the back key to it.
  static inline bool isEnabled = false;
};
